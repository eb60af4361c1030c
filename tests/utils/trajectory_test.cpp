/*
 * Checks the walking trajectory. A Trajectory built with default parameters, or given a ten-float
 * array through SetParams, must pass General before its start-, normal- and end-step queries fill
 * the torso, holding-foot and swinging-foot matrices for a time and a holding-foot flag. The tests
 * trace positions at the window knots, hip continuity, foot yaw while turning, rejected times and
 * their log lines, degenerate parameters, and the setParams and general script functions. The
 * expected values use the defaults the tests show: Ds 0.1, Tc 0.14, torso height 0.345, feet 0.055
 * to each side and ankles at 0.015.
 */
#include "utils/trajectory.h"

#include "framework/zeitgeist/logserver.h"
#include "tests/support/logcapture.h"
#include <gtest/gtest.h>
#include <boost/shared_ptr.hpp>
#include <cmath>
#include <sstream>

using salt::Matrix;
using salt::Vector3f;

namespace
{
// Error-priority log output of obj while in scope.
void ExpectPos(const Matrix& m, float x, float y, float z, float tol = 1e-6f)
{
    // Compares only the translation column (column 3, rows 0 to 2). The default 1e-6 tolerance
    // suits exact knots, and callers loosen it to 2e-6 where sin and cos feed the expectation.
    EXPECT_NEAR(m(0, 3), x, tol);
    EXPECT_NEAR(m(1, 3), y, tol);
    EXPECT_NEAR(m(2, 3), z, tol);
}

// True only if every entry of the matrix storage m is finite, so NaN or infinity anywhere in the
// rotation or translation is caught.
bool AllFinite(const Matrix& m)
{
    for (float e : m.m)
        if (!std::isfinite(e)) return false;
    return true;
}

// Default-constructed trajectory whose General is expected, not asserted, to succeed. A failure is
// reported but the calling test keeps running.
boost::shared_ptr<Trajectory> Made()
{
    boost::shared_ptr<Trajectory> t(new Trajectory);
    EXPECT_TRUE(t->General());
    return t;
}

// Lift-off and landing geometry with the default foot constants.
const double kLandX = 0.035 * std::sin(0.2) + (1 - std::cos(0.2)) * 0.08; // 0.0085481
// Worked value: 0.08 sin 0.2 + 0.015 + 0.035 cos 0.2 = 0.0158935 + 0.015 + 0.0343023 = 0.0651958.
// The checks compare kLandZ - 0.035, about 0.030196, as the ankle height at landing.
const double kLandZ = 0.08 * std::sin(0.2) + 0.015 + 0.035 * std::cos(0.2);
} // namespace

TEST(Trajectory, StartStepWithDefaults)
{
    boost::shared_ptr<Trajectory> tr = Made();
    Matrix torso, hold, move;
    // At time 0 both feet stand at their home spots with identity rotation, while the torso
    // already carries its lean.
    ASSERT_TRUE(tr->GetStartTrajectoryMatrix(0.0f, torso, hold, move, true));
    ExpectPos(torso, 0, 0, 0.345f);
    ExpectPos(hold, -0.055f, 0, 0.015f);
    ExpectPos(move, 0.055f, 0, 0.015f);
    // 10 degrees forward lean: the torso's z axis tips toward +y
    EXPECT_NEAR(torso(1, 2), 0.17364818f, 1e-7);
    EXPECT_NEAR(torso(2, 2), 0.9848077f, 1e-7);
    EXPECT_NEAR(torso(2, 1), -0.17364818f, 1e-7);
    EXPECT_EQ(torso(0, 0), 1.0f);
    EXPECT_EQ(hold(0, 0), 1.0f);
    EXPECT_EQ(hold(1, 1), 1.0f);

    // At Ts the hip has covered half of Ds (0.05). The swinging ankle sits 0.1 - 0.0085481, about
    // 0.091452, forward and about 0.030196 up.
    ASSERT_TRUE(tr->GetStartTrajectoryMatrix(tr->GetTs(), torso, hold, move, true));
    ExpectPos(torso, 0, 0.05f, 0.345f);
    ExpectPos(move, 0.055f, static_cast<float>(0.1 - kLandX), static_cast<float>(kLandZ - 0.035), 2e-6f);

    // right foot holding mirrors the feet
    ASSERT_TRUE(tr->GetStartTrajectoryMatrix(0.0f, torso, hold, move, false));
    ExpectPos(hold, 0.055f, 0, 0.015f);
    ExpectPos(move, -0.055f, 0, 0.015f);
}

TEST(Trajectory, NormalStepKnotsAndContinuity)
{
    boost::shared_ptr<Trajectory> tr = Made();
    const float Tc = tr->GetTc();
    Matrix torso, hold, move;

    // at k Tc: hip k Ds + Xed, swinging ankle at k Ds on the ground,
    // holding ankle on foot_x at 2 Tc minus Ds
    ASSERT_TRUE(tr->GetTrajectoryMatrix(Tc, torso, hold, move, true));
    ExpectPos(torso, 0, 0.15f, 0.345f, 2e-6f);
    ExpectPos(move, 0.055f, 0.1f, 0.015f, 2e-6f);
    ExpectPos(hold, -0.055f, static_cast<float>(0.3 - kLandX - 0.1), static_cast<float>(kLandZ - 0.035), 2e-6f);

    // hip knots of the closed form
    EXPECT_NEAR(tr->GetHipX(Tc), 0.15f, 1e-6);
    EXPECT_NEAR(tr->GetHipX(Tc + tr->GetTd()), 0.15f, 1e-6); // (k+1) Ds - Xsd
    EXPECT_NEAR(tr->GetHipX(2 * Tc), 0.25f, 1e-6);
    // Confirms that the default Ds is 0.1: the hip knot one Tc later equals the knot at Tc plus
    // Ds.
    EXPECT_NEAR(tr->GetHipX(Tc) + tr->GetDs(), 0.25f, 1e-6);

    // the hip moves forward without a jump across the whole window
    float prev = -1;
    // Takes 57 samples from Tc to 3 Tc in steps of 2 Tc / 56 (0.005 with Tc 0.14) and alternates
    // the holding-foot flag. Each sample must succeed and stay finite, never move the hip back by
    // more than 1e-6, advance less than 0.02, and keep height 0.345.
    for (int i = 0; i <= 56; ++i)
    {
        float t = Tc + i * (2 * Tc / 56);
        ASSERT_TRUE(tr->GetTrajectoryMatrix(t, torso, hold, move, i % 2 == 0)) << t;
        ASSERT_TRUE(AllFinite(torso) && AllFinite(hold) && AllFinite(move));
        if (prev >= 0)
        {
            EXPECT_GE(torso(1, 3), prev - 1e-6f) << t;
            EXPECT_LT(torso(1, 3) - prev, 0.02f) << t;
        }
        prev = torso(1, 3);
        EXPECT_NEAR(torso(2, 3), 0.345f, 1e-6) << t;
    }

    // after landing the swinging foot rests at (k+2) Ds
    ASSERT_TRUE(tr->GetTrajectoryMatrix(3 * Tc, torso, hold, move, true));
    ExpectPos(move, 0.055f, 0.3f, 0.015f, 2e-6f);
}

TEST(Trajectory, TimeWindowsLogAndKeepOutputs)
{
    boost::shared_ptr<Trajectory> tr = Made();
    // Each rejected call below must add exactly one line to this capture and the accepted call
    // none, giving five lines in call order.
    LogCapture log(*tr);
    // Marks torso with x = 7 so the next check proves that a rejected call leaves its outputs
    // untouched.
    Matrix torso = Matrix::GetIdentity(), hold = torso, move = torso;
    torso(0, 3) = 7;
    const Matrix keep = torso;

    EXPECT_FALSE(tr->GetTrajectoryMatrix(0.1f, torso, hold, move, true));
    EXPECT_EQ(torso, keep);
    // A time 5e-6 below Tc is still accepted. Times of 0.1, before the window, and 0.43, past 3 Tc
    // = 0.42, are rejected.
    EXPECT_TRUE(tr->GetTrajectoryMatrix(0.139995f, torso, hold, move, true));
    EXPECT_FALSE(tr->GetTrajectoryMatrix(0.43f, torso, hold, move, true));
    EXPECT_FALSE(tr->GetStartTrajectoryMatrix(-0.001f, torso, hold, move, true));
    EXPECT_FALSE(tr->GetEndTrajectoryMatrix(0.15f, torso, hold, move, true));
    // A NaN time is rejected like any out-of-window time and logs the same line.
    EXPECT_FALSE(tr->GetTrajectoryMatrix(std::nanf(""), torso, hold, move, true));
    EXPECT_EQ(log.Text(),
              "Trajectory getTrajectoryMatrix error\n"
              "Trajectory getTrajectoryMatrix error\n"
              "Trajectory getStartTrajectoryMatrix error\n"
              "Trajectory getEndTrajectoryMatrix error\n"
              "Trajectory getTrajectoryMatrix error\n");
}

TEST(Trajectory, TurnYawsOnlyTheNormalStepFeet)
{
    boost::shared_ptr<Trajectory> tr(new Trajectory);
    // The tenth value, 10, is the turn angle (read back as mTurnAngle in the script test). With
    // lateral 0 and forward 0.1, Ds is 0.1, and Tc is 0.14.
    const float p[10] = {0, 0.1f, 0.14f, 0.028f, 0.07f, 0.05f, 0.05f, 0.23f, 0.1f, 10.0f};
    tr->SetParams(p);
    ASSERT_TRUE(tr->General());
    // Each foot is yawed by half the turn, 5 degrees: the holding foot by +5 and the swinging foot
    // by -5. The torso keeps an unrotated x axis.
    const float c5 = std::cos(5 * 3.14159265f / 180), s5 = std::sin(5 * 3.14159265f / 180);

    Matrix torso, hold, move;
    ASSERT_TRUE(tr->GetTrajectoryMatrix(0.2f, torso, hold, move, true));
    EXPECT_NEAR(hold(0, 0), c5, 1e-6);
    EXPECT_NEAR(hold(1, 0), s5, 1e-6);
    EXPECT_NEAR(hold(0, 1), -s5, 1e-6);
    EXPECT_NEAR(move(0, 0), c5, 1e-6);
    EXPECT_NEAR(move(1, 0), -s5, 1e-6);
    EXPECT_EQ(torso(0, 0), 1.0f);
    EXPECT_EQ(torso(1, 0), 0.0f);

    // Start and end steps at 0.07 apply no yaw to either foot despite the turn angle.
    ASSERT_TRUE(tr->GetStartTrajectoryMatrix(0.07f, torso, hold, move, true));
    EXPECT_EQ(hold(1, 0), 0.0f);
    EXPECT_EQ(move(1, 0), 0.0f);
    ASSERT_TRUE(tr->GetEndTrajectoryMatrix(0.07f, torso, hold, move, true));
    EXPECT_EQ(hold(1, 0), 0.0f);
    EXPECT_EQ(move(1, 0), 0.0f);
}

TEST(Trajectory, EndStepLandsBesideTheHoldingFoot)
{
    boost::shared_ptr<Trajectory> tr(new Trajectory);
    // lateral 0.06, forward 0.08: Ds 0.1
    const float p[10] = {0.06f, 0.08f, 0.14f, 0.028f, 0.07f, 0.05f, 0.05f, 0.23f, 0.1f, 0};
    tr->SetParams(p);
    ASSERT_TRUE(tr->General());
    Matrix torso, hold, move;
    // With the holding flag false, at Te the torso stands on the step target (0.06, 0.08). The
    // feet sit 0.055 to either side along x, with the holding foot at +x.
    ASSERT_TRUE(tr->GetEndTrajectoryMatrix(tr->GetTe(), torso, hold, move, false));
    ExpectPos(torso, 0.06f, 0.08f, 0.345f, 2e-6f);
    ExpectPos(hold, 0.06f + 0.055f, 0.08f, 0.015f, 2e-6f);
    ExpectPos(move, 0.06f - 0.055f, 0.08f, 0.015f, 2e-6f);
    // at its start the hip stands Xsd behind, along the step direction
    ASSERT_TRUE(tr->GetEndTrajectoryMatrix(0.0f, torso, hold, move, false));
    // The step direction is (0.06, 0.08) / 0.1 = (0.6, 0.8). Going 0.05 along it gives (0.03,
    // 0.04), which is Ds 0.1 less an Xsd of 0.05.
    ExpectPos(torso, 0.05f * 0.6f, 0.05f * 0.8f, 0.345f, 2e-6f);
}

TEST(Trajectory, DegenerateParametersStayFinite)
{
    boost::shared_ptr<Trajectory> tr = Made();
    Matrix before, hold, move, torso;
    ASSERT_TRUE(tr->GetStartTrajectoryMatrix(0.1f, before, hold, move, true));

    // coinciding knot times: General fails and the old splines stay
    const float noTd[10] = {0, 0.1f, 0.14f, 0.0f, 0.07f, 0.05f, 0.05f, 0.23f, 0.1f, 0};
    tr->SetParams(noTd);
    EXPECT_FALSE(tr->General());
    ASSERT_TRUE(tr->GetStartTrajectoryMatrix(0.1f, torso, hold, move, true));
    EXPECT_EQ(torso, before);
    // Normal-step output must still be finite even though General did not accept the new
    // parameters.
    ASSERT_TRUE(tr->GetTrajectoryMatrix(0.2f, torso, hold, move, true));
    EXPECT_TRUE(AllFinite(torso) && AllFinite(hold) && AllFinite(move));

    // zero step: progress maps straight forward
    const float zero[10] = {0, 0, 0.14f, 0.028f, 0.07f, 0.0f, 0.0f, 0.23f, 0.1f, 0};
    tr->SetParams(zero);
    ASSERT_TRUE(tr->General());
    // These times span the normal window from Tc 0.14 to 3 Tc 0.42. With no step direction the
    // torso x must stay 0 and every matrix must be finite.
    for (float t : {0.14f, 0.2f, 0.28f, 0.35f, 0.42f})
    {
        ASSERT_TRUE(tr->GetTrajectoryMatrix(t, torso, hold, move, true));
        EXPECT_TRUE(AllFinite(torso) && AllFinite(hold) && AllFinite(move)) << t;
        EXPECT_NEAR(torso(0, 3), 0.0f, 1e-7);
    }
    // The start step with a zero step must also keep the torso and the swinging foot free of NaN;
    // the holding foot is not checked here.
    ASSERT_TRUE(tr->GetStartTrajectoryMatrix(0.07f, torso, hold, move, true));
    EXPECT_TRUE(AllFinite(torso) && AllFinite(move));
}

TEST(Trajectory, ScriptFunctions)
{
    boost::shared_ptr<Trajectory> tr(new Trajectory);
    // CLASS(Trajectory) is instantiated directly to reach its command map, so the script functions
    // are called as plain procedures on tr.
    CLASS(Trajectory) cls;
    const zeitgeist::Class::TCommandMap& fns = cls.GetFunctions();
    ASSERT_EQ(fns.count("setParams"), 1u);
    ASSERT_EQ(fns.count("general"), 1u);
    zeitgeist::Class::TCmdProc setParams = fns.at("setParams");

    // Nine values are one too few: setParams returns a boolean false, and Ds keeps its default
    // 0.1.
    zeitgeist::ParameterList nine;
    for (int i = 0; i < 9; ++i) nine.AddValue(0.5f);
    zeitgeist::GCValue r = setParams(tr.get(), nine);
    ASSERT_EQ(r.GetType(), zeitgeist::GCValue::eBool);
    EXPECT_FALSE(r.AsBool());
    EXPECT_FLOAT_EQ(tr->GetDs(), 0.1f);

    // Nine floats are followed by a string, so converting the tenth value fails. Tc staying at
    // 0.14 shows the first nine were not applied.
    zeitgeist::ParameterList bad;
    for (int i = 0; i < 9; ++i) bad.AddValue(0.5f);
    bad.AddValue(std::string("abc"));
    EXPECT_FALSE(setParams(tr.get(), bad).AsBool());
    EXPECT_FLOAT_EQ(tr->GetTc(), 0.14f);

    zeitgeist::ParameterList ten;
    // The step components 0.6 and 0.8 give Ds = sqrt(0.36 + 0.64) = 1.0. p[2] sets Tc, Ts and Te
    // to 0.2, p[3] sets Td, p[8] sets Hao and p[9] sets the turn angle.
    const float v[10] = {0.6f, 0.8f, 0.2f, 0.04f, 0.1f, 0.05f, 0.05f, 0.22f, 0.12f, 4.0f};
    for (float f : v) ten.AddValue(f);
    EXPECT_TRUE(setParams(tr.get(), ten).AsBool());
    EXPECT_FLOAT_EQ(tr->GetDs(), 1.0f);
    EXPECT_FLOAT_EQ(tr->Lao, 0.5f);
    EXPECT_FLOAT_EQ(tr->GetTc(), 0.2f);
    EXPECT_FLOAT_EQ(tr->GetTs(), 0.2f);
    EXPECT_FLOAT_EQ(tr->GetTe(), 0.2f);
    EXPECT_FLOAT_EQ(tr->GetTd(), 0.04f);
    EXPECT_FLOAT_EQ(tr->mTurnAngle, 4.0f);
    EXPECT_FLOAT_EQ(tr->Hao, 0.12f);

    // general takes no arguments and reports the result of General as a boolean.
    zeitgeist::GCValue g = fns.at("general")(tr.get(), zeitgeist::ParameterList());
    ASSERT_EQ(g.GetType(), zeitgeist::GCValue::eBool);
    EXPECT_TRUE(g.AsBool());
}
