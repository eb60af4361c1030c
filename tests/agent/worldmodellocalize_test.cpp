// Self-localisation from landmarks rendered by a small projection of our
// own, and the fall-backs for poor or broken vision.
#include "tests/agent/worldmodel_testenv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace
{
const double kPi = 3.141592653589793;
const char* kNames[8] = {"F1L", "F1R", "F2L", "F2R", "G1L", "G1R", "G2L", "G2R"};
// Landmarks of the 21 x 14 field with 2.1 m wide, 0.8 m high goals.
const double kLandmarks[8][3] = {{-10.5, 7, 0},     {10.5, 7, 0},     {-10.5, -7, 0},     {10.5, -7, 0},
                                 {-10.5, 1.05, 0.4}, {10.5, 1.05, 0.4}, {-10.5, -1.05, 0.4}, {10.5, -1.05, 0.4}};

struct Pose
{
    double x, y;   // torso on the field
    double turn;   // torso rotation about z, degrees (0: facing +y)
    double head;   // head yaw, degrees
};

// What the camera at the head centre, 0.155 m above a standing torso at
// 0.384 m, reports for landmark i: distance, angle to the left, angle up.
std::string Pol(const Pose& p, int i)
{
    const double camX = p.x, camY = p.y, camZ = 0.384 + 0.155;
    const double a = (p.turn + p.head) * kPi / 180;
    const double wx = kLandmarks[i][0] - camX, wy = kLandmarks[i][1] - camY, wz = kLandmarks[i][2] - camZ;
    const double cx = std::cos(a) * wx + std::sin(a) * wy, cy = -std::sin(a) * wx + std::cos(a) * wy;
    const double d = std::sqrt(wx * wx + wy * wy + wz * wz);
    std::ostringstream out;
    out.precision(9);
    out << "(" << kNames[i] << " (pol " << d << " " << std::atan2(-cx, cy) * 180 / kPi << " "
        << std::asin(wz / d) * 180 / kPi << "))";
    return out.str();
}

std::string Message(double t, const char* side, const Pose& p, const std::vector<int>& seen, bool vision)
{
    std::ostringstream out;
    out.precision(9);
    out << "(time (now " << t << "))(GS (unum 3) (team " << side << ") (t 1) (pm PlayOn))"
        << "(GYR (n torso) (rt 0 0 0))(HJ (n hj1) (ax " << p.head << "))(HJ (n hj2) (ax 0))";
    if (vision)
    {
        out << "(See";
        for (int i : seen) out << " " << Pol(p, i);
        out << ")";
    }
    return out.str();
}

double WrapDeg(double a)
{
    a = std::fmod(a, 360.0);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}

struct LocaliseCase
{
    Pose pose;
    std::vector<int> seen;
};

class SyntheticVision : public ::testing::TestWithParam<const char*>
{
};

TEST_P(SyntheticVision, LandmarksLocaliseTheTorsoBack)
{
    const LocaliseCase cases[] = {
        {{-3, 0, -90, 0}, {1, 3, 5, 7}},       // facing the right goal: x free
        {{-6, 2, -60, 20}, {1, 3, 5}},
        {{4, -3, 90, -10}, {0, 2, 4, 6}},      // facing the left goal
        {{7, 5, 120, 30}, {2, 4, 6}},
        {{-8, -5, 0, 0}, {0, 1, 2}},           // three flags on the ground
        {{2, 1, 45, -45}, {0, 1, 4}},          // x fixed, z linear in y
        {{9.5, -0.3, 180, 60}, {0, 4, 6}},     // one goal line's posts and a flag
    };
    for (const LocaliseCase& c : cases)
    {
        QuietLog quiet;
        boost::shared_ptr<WorldModel> wm = NewWorldModel();
        ASSERT_TRUE(wm.get() != nullptr);
        wm->Update(Message(0.02, GetParam(), c.pose, c.seen, true));
        wm->Update(Message(0.04, GetParam(), c.pose, c.seen, false));

        const salt::Vector3f p = wm->GetRobotPartPos(PART_BODY);
        const std::string what = "pose " + std::to_string(c.pose.x) + ", " + std::to_string(c.pose.y);
        EXPECT_NEAR(p.x(), c.pose.x, 0.01) << what;
        EXPECT_NEAR(p.y(), c.pose.y, 0.01) << what;
        EXPECT_NEAR(WrapDeg(wm->GetRobotPartRotation(PART_BODY, 2) - c.pose.turn), 0, 1.0) << what;
        // the yaw that the conversions use: world direction (cos t', sin t') of the torso's +y, t' = turn + 90
        const salt::Vector2f ahead = wm->CastVecInWorldToLocal(
            salt::Vector2f(std::cos((c.pose.turn + 90) * kPi / 180), std::sin((c.pose.turn + 90) * kPi / 180)));
        EXPECT_NEAR(ahead.x(), 0, 0.02) << what;
        EXPECT_NEAR(ahead.y(), 1, 0.02) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(BothSides, SyntheticVision, ::testing::Values("left", "right"));

// Exact torso-frame data: the pose comes back exactly as [R | p].
TEST(LocalizeWithThreeFlagsTriangle, ExactDataGiveTheExactPose)
{
    boost::shared_ptr<WorldModel> wm = NewWorldModel(false);
    ASSERT_TRUE(wm.get() != nullptr);
    const double a = 30 * kPi / 180;
    salt::Matrix r = salt::Matrix::RotationZ(static_cast<float>(a));
    const salt::Vector3f p(-2, 1, 0.5f);
    for (int i : {FLAG_1_L, GOAL_1_L, GOAL_2_L})
    {
        VisionSense& s = wm->mVisionSenseMap[VisionObject(i)];
        s.distance = (s.realPos - p).Length();
        s.localPos = r.InverseRotate(s.realPos - p);
    }
    const salt::Matrix got = wm->LocalizeWithThreeFlagsTriangle(FLAG_1_L, GOAL_1_L, GOAL_2_L);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(got(i, 3), p[i], 1e-3);
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(got(i, j), r(i, j), 1e-3);
    }
    EXPECT_EQ(got(3, 3), 1.0f);
}

// Fall-backs in cycles without vision, after a vision that showed n landmarks.
TEST(TorsoPose, FallBacksForFewOrBrokenLandmarks)
{
    const salt::Vector3f start(1, 2, 0.4f);
    const struct
    {
        const char* name;
        int landmarks;        // seen in the last vision
        bool step;            // a new step was reported
        bool degenerate;      // all landmarks on one spot
        double distance;      // distance reading of every landmark
        double x, y;          // expected torso position
        double rotx, roty;    // expected Rotation2D
    } cases[] = {
        {"nothing seen, no step", 0, false, false, 5, 1, 2, 0, 1},
        {"nothing seen, step ahead", 0, true, false, 5, 1, 2.1, 0, 1},
        {"one landmark", 1, false, false, 5, -10.5 - 1, 7 - 1, 0, 1},
        {"two landmarks", 2, false, false, 5, -10.5 - 1, 7 - 1, -2, 0},
        {"collinear triangle", 3, false, true, 5, 1, 2, 0, 1},
    };
    for (const auto& c : cases)
    {
        boost::shared_ptr<WorldModel> wm = NewWorldModel(false);
        ASSERT_TRUE(wm.get() != nullptr);
        salt::Matrix torso = salt::Matrix::GetIdentity();
        torso.SetPos(start);
        wm->mRobotPartMatrixMap[PART_BODY] = torso;
        wm->Rotation2D = salt::Vector2f(0, 1);
        if (c.step) wm->GetMyLastStepSize(salt::Vector3f(0, 0.1f, 0));
        for (int i = 0; i < c.landmarks; ++i)
        {
            wm->vo_loc_num[i] = 1;
            VisionSense& s = wm->mVisionSenseMap[VisionObject(i)];
            s.distance = c.distance;
            if (c.degenerate) s.realPos = salt::Vector3f(0, 0, 0);
            s.localPos = salt::Vector3f(1, 1, 0.5f);
        }
        if (c.landmarks == 2) // torso-frame distance twice the world one, turned by 90 degrees
        {
            wm->mVisionSenseMap[FLAG_1_L].localPos = salt::Vector3f(1, 1, 0.5f);
            wm->mVisionSenseMap[FLAG_1_R].localPos = salt::Vector3f(1, 1 - 42, 0.5f);
        }
        wm->receive_vision_info = false;
        wm->UpdateRobotMatrix();
        const salt::Vector3f p = wm->GetRobotPartPos(PART_BODY);
        EXPECT_NEAR(p.x(), c.x, 1e-4) << c.name;
        EXPECT_NEAR(p.y(), c.y, 1e-4) << c.name;
        EXPECT_NEAR(wm->Rotation2D.x(), c.rotx, 1e-5) << c.name;
        EXPECT_NEAR(wm->Rotation2D.y(), c.roty, 1e-5) << c.name;
    }
}

// Broken readings never turn a pose, a position or the yaw into NaN.
TEST(TorsoPose, BrokenVisionKeepsEverythingFinite)
{
    const Pose pose{-3, 1, -90, 0};
    const char* broken[] = {
        "(See (F1R (pol nan 1 1)) (F2R (pol 5 inf 1)) (G1R (pol 5 1 -inf)) (B (pol nan nan nan)))",
        "(See (F1R (pol 0 0 0)) (F2R (pol 0 0 0)) (G1R (pol 0 0 0)))",
        "(See (F1R (pol -5 10 0)) (F2R (pol -7 -20 0)) (G1R (pol -3 1 1)))",
        "(See (F1R (pol 1e30 10 0)) (F2R (pol 1e38 -20 0)) (G1R (pol 3e38 1 1)) (B (pol 1e30 0 0)))",
        "(See (F1R (pol 5 1e30 -1e30)) (F2R (pol 7 -1e30 1e30)) (G1R (pol 6 1e20 1)))",
        "(See (G1R (pol 6 10 1)))",
        "(See)",
    };
    QuietLog quiet;
    boost::shared_ptr<WorldModel> wm = NewWorldModel();
    ASSERT_TRUE(wm.get() != nullptr);
    double t = 0.02;
    for (int round = 0; round < 2; ++round)
        for (const char* see : broken)
        {
            wm->Update(Message(t, "left", pose, {1, 3, 5}, false) + see);
            wm->Update(Message(t + 0.02, "left", pose, {}, false) + "(GYR (n torso) (rt nan inf 1))");
            t += 0.04;
            const salt::Matrix m = wm->GetRobotPartMatrix(PART_BODY);
            for (float e : m.m) ASSERT_TRUE(std::isfinite(e)) << see;
            ASSERT_TRUE(std::isfinite(wm->Rotation2D.x()) && std::isfinite(wm->Rotation2D.y())) << see;
            for (int part = PART_HEAD; part <= PART_RFOOT; ++part)
            {
                const salt::Vector3f p = wm->GetRobotPartPos(RobotPart(part));
                ASSERT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z())) << see;
            }
            const salt::Vector3f b = wm->GetBallPos(0);
            ASSERT_TRUE(std::isfinite(b.x()) && std::isfinite(b.y()) && std::isfinite(b.z())) << see;
            const salt::Vector3f g = wm->GetGyroAngularVel();
            ASSERT_TRUE(std::isfinite(g.x()) && std::isfinite(g.y()) && std::isfinite(g.z())) << see;
            for (unsigned i = 0; i < 9; ++i)
            {
                const salt::Vector3f o = wm->GetOpponentPos(i);
                ASSERT_TRUE(std::isfinite(o.x()) && std::isfinite(o.y())) << see;
            }
        }
}
} // namespace
