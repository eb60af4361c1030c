/*
 * Tests the walk skill through a WalkRig: the step and turn setters and the pattern parameters
 * they hand the trajectory node, the tolerance below which a new request is ignored, the phase
 * sequence of a walk stopped mid-step, the arm posture, and the failure paths when the trajectory
 * fails or is absent. Most cases build a fresh WalkRig so no state carries over. Cycles run
 * through r.Cycle with a lambda that calls Walking or Stop before Execute, and the walk's fields
 * are then read directly.
 */
#include "skill/walk.h"
#include "tests/skill/walk_testenv.h"
#include "tests/support/logcapture.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Non-finite inputs fed to both setters; the tests expect them to leave the previous step, turn
// and trajectory in place.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Expected trajectory values in the order ExpectTrajectory reads them: lateral is the trajectory's
// x distance, forward its y, then Tc, Td, Tm, Xed, Xsd, Hao and the turn angle.
struct StepParams
{
    float lateral, forward, tc, td, tm, xed, xsd, hao, turn;
};

// Hnor is expected to be 0.23 in every case instead of being taken from p.
void ExpectTrajectory(const Trajectory& t, const StepParams& p)
{
    EXPECT_FLOAT_EQ(p.lateral, t.mDs3D.x());
    EXPECT_FLOAT_EQ(p.forward, t.mDs3D.y());
    EXPECT_FLOAT_EQ(p.tc, t.Tc);
    EXPECT_FLOAT_EQ(p.td, t.Td);
    EXPECT_FLOAT_EQ(p.tm, t.Tm);
    EXPECT_FLOAT_EQ(p.xed, t.Xed);
    EXPECT_FLOAT_EQ(p.xsd, t.Xsd);
    EXPECT_FLOAT_EQ(0.23f, t.Hnor);
    EXPECT_FLOAT_EQ(p.hao, t.Hao);
    EXPECT_FLOAT_EQ(p.turn, t.mTurnAngle);
}
} // namespace

TEST(Walk, CycleCounts)
{
    struct Case
    {
        float seconds;
        int cycles;
    } cases[] = {{0.11f, 6}, {0.132f, 7}, {0.06f, 3}, {0.084f, 4}, {0.0f, 0}, {0.03f, 2}, {-0.03f, -2}};
    for (const Case& c : cases) EXPECT_EQ(c.cycles, Walk::CycleCount(c.seconds)) << c.seconds;
}

TEST(Walk, StartValues)
{
    WalkRig r;
    EXPECT_EQ(Walk::PREPARE, r.walk->mPhase);
    EXPECT_EQ(0, r.walk->mDsX);
    EXPECT_EQ(0, r.walk->mDsY);
    EXPECT_EQ(0, r.walk->mTurnAngleDeg);
    EXPECT_FLOAT_EQ(0.1f, r.walk->mSlowGain);
    EXPECT_FLOAT_EQ(0.035f, r.walk->mWalkingSlowGain);
}

TEST(Walk, StepSizeLimitsAndPatternDistances)
{
    struct Case
    {
        float dsX, dsY, turn;
        float recordedX;
        // The axes swap on the way to the trajectory: the walk's dsY becomes lateral x and the
        // clamped dsX becomes forward y. Xed and Xsd follow the forward size (0.16 gives 0.1152
        // and 0.048, 0.05 gives 0.036 and 0.015), and Hao is 0.14 forward and 0.09 backward.
        StepParams sent;
    } cases[] = {
        {0.5f, 0, 0, 0.16f, {0, 0.16f, 0.11f, 0.022f, 0.055f, 0.1152f, 0.048f, 0.14f, 0}},
        {0.16f, 0.01f, 3, 0.16f, {0.01f, 0.16f, 0.11f, 0.022f, 0.055f, 0.1152f, 0.048f, 0.14f, 3}},
        {-0.02f, 0, 0, -0.02f, {0, -0.02f, 0.11f, 0.022f, 0.055f, 0.0144f, 0.006f, 0.09f, 0}},
        {-0.3f, 0.02f, -12, -0.16f, {0.02f, -0.16f, 0.11f, 0.022f, 0.055f, 0.1152f, 0.048f, 0.09f, -12}},
        {0.05f, -0.04f, 20, 0.05f, {-0.04f, 0.05f, 0.11f, 0.022f, 0.055f, 0.036f, 0.015f, 0.14f, 20}},
        // no step length at all: a hair forward, as turning on the spot
        {0, 0, 10, 0.00001f, {0, 0.00001f, 0.11f, 0.022f, 0.055f, 0, 0, 0.14f, 10}},
    };
    for (const Case& c : cases)
    {
        WalkRig r;
        r.walk->SetStepSize(c.dsX, c.dsY, c.turn);
        // The forward request is clamped to plus or minus 0.16: 0.5 is recorded as 0.16 and -0.3
        // as -0.16.
        EXPECT_FLOAT_EQ(c.recordedX, r.walk->mDsX) << c.dsX;
        EXPECT_FLOAT_EQ(c.dsY, r.walk->mDsY);
        EXPECT_FLOAT_EQ(c.turn, r.walk->mTurnAngleDeg);
        EXPECT_FLOAT_EQ(0.08f, r.walk->mWalkingSlowGain);
        ExpectTrajectory(*r.traj, c.sent);
        // Even the zero step leaves a positive distance, because forward becomes 0.00001.
        EXPECT_GT(r.traj->GetDs(), 0);
    }
}

TEST(Walk, StepSizeToleranceAndNonFiniteInput)
{
    struct Case
    {
        float dsX, dsY, turn;
        // Against the earlier 0.05 step, forward and lateral changes under 0.001 and turn changes
        // under 5 degrees are ignored (0.0509 is ignored, 0.0511 applied, 4.9 ignored, 5 applied);
        // any NaN or infinity is ignored too.
        bool changes;
    } cases[] = {
        {0.0509f, 0.0009f, 4.9f, false}, {0.0491f, -0.0009f, -4.9f, false}, {0.0511f, 0, 0, true},
        {0.05f, 0.0011f, 0, true},       {0.05f, 0, 5, true},               {kNaN, 0, 0, false},
        {0.05f, kInf, 0, false},         {0.05f, 0, kNaN, false},           {-kInf, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        WalkRig r;
        r.walk->SetStepSize(0.05f, 0, 0);
        // The gain of 1 marks whether the next call applies: an applied step size rewrites it.
        r.walk->mWalkingSlowGain = 1;
        r.walk->SetStepSize(c.dsX, c.dsY, c.turn);
        EXPECT_EQ(c.changes, r.walk->mWalkingSlowGain != 1) << c.dsX << " " << c.dsY << " " << c.turn;
        if (!c.changes) ExpectTrajectory(*r.traj, {0, 0.05f, 0.11f, 0.022f, 0.055f, 0.036f, 0.015f, 0.14f, 0});
        EXPECT_TRUE(std::isfinite(r.walk->mDsX) && std::isfinite(r.walk->mDsY) && std::isfinite(r.walk->mTurnAngleDeg));
    }
}

TEST(Walk, TurnStepSize)
{
    struct Case
    {
        // The cases fit a nonzero turn being raised to 7 degrees in size and cut to 10 (3 gives 7,
        // -4 gives -7, 10.5 gives 10). Zero is taken as it is, and NaN keeps the earlier 7.
        float before, asked, turn;
    } cases[] = {{0, 3, 7}, {0, -25, -10}, {7, 0, 0}, {0, 8.5f, 8.5f}, {0, -4, -7}, {0, 10.5f, 10}, {7, kNaN, 7}};
    for (const Case& c : cases)
    {
        WalkRig r;
        if (c.before != 0) r.walk->SetTurnStepSize(c.before);
        r.walk->SetTurnStepSize(c.asked);
        EXPECT_FLOAT_EQ(c.turn, r.walk->mTurnAngleDeg) << c.asked;
        if (c.turn == 0 && c.before == 0) continue;
        EXPECT_FLOAT_EQ(0.00001f, r.walk->mDsX);
        EXPECT_EQ(0, r.walk->mDsY);
        EXPECT_FLOAT_EQ(0.09f, r.walk->mWalkingSlowGain);
        // A turn replaces the step with a hair forward and uses its own timing (Tc 0.06, Td 0.024,
        // Tm 0.054, Hao 0.1).
        ExpectTrajectory(*r.traj, {0, 0.00001f, 0.06f, 0.024f, 0.054f, 0, 0, 0.1f, c.turn});
    }

    // the same turn again changes nothing
    WalkRig r;
    r.walk->SetTurnStepSize(-8);
    r.walk->mWalkingSlowGain = 1;
    // -8.00005 lies within the turn tolerance of -8, so the marker gain must survive.
    r.walk->SetTurnStepSize(-8.00005f);
    EXPECT_EQ(1, r.walk->mWalkingSlowGain);
}

TEST(Walk, PhasesOfAWalkStoppedMidStep)
{
    WalkRig r;
    Walk& w = *r.walk;
    w.SetStepSize(0.05f, 0, 0);
    // Puts the readings in the prepare pose so the first cycle leaves PREPARE for FIRST_STEP.
    r.StandInPreparePose();

    enum Call { WALKING, STOPPING };
    struct Row
    {
        Call call;
        Walk::TPhase phase;
        int cycle;       // mPhaseCycle after the cycle
        int totalStep;
        bool legs;       // leg velocities commanded
        float gain;
    };
    // Each row is the expected state after one cycle, in cycle order; gain is the expected
    // mSlowGain.
    std::vector<Row> rows;
    for (int c = 0; c <= 5; ++c) rows.push_back({WALKING, Walk::FIRST_STEP, c, 0, true, 0.08f});
    rows.push_back({WALKING, Walk::FIRST_STEP, 6, 0, false, 0.08f});  // t = 0.12 is past Ts
    // the last cycle of a step, t = 0.22 = 2 Tc, still moves the legs
    for (int c = 6; c <= 11; ++c) rows.push_back({WALKING, Walk::NORMAL_STEP, c, 1, true, 0.08f});
    for (int c = 6; c <= 7; ++c) rows.push_back({WALKING, Walk::NORMAL_STEP, c, 2, true, 0.08f});
    // stopped mid-step: the step is completed first
    for (int c = 8; c <= 11; ++c) rows.push_back({STOPPING, Walk::NORMAL_STEP, c, 2, true, 0.2f});
    // the last step: two cycles of the normal pattern, then the end pattern
    for (int c = 0; c <= 1; ++c) rows.push_back({STOPPING, Walk::LAST_STEP, c, 3, true, 0.2f});
    for (int c = 2; c <= 6; ++c) rows.push_back({STOPPING, Walk::LAST_STEP, c, 3, true, 0.06f});
    rows.push_back({STOPPING, Walk::LAST_STEP, 7, 3, true, 0.06f});  // t' = 0.118 is past Te: last pose held
    rows.push_back({STOPPING, Walk::STOP, 0, 3, false, 0.2f});

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const Row& row = rows[i];
        r.Cycle([&] {
            if (row.call == WALKING)
                w.Walking();
            else
                w.Stop();
            w.Walk::Execute();
        });
        // ASSERT stops at the first wrong phase, since every later row assumes the ones before it.
        ASSERT_EQ(row.phase, w.mPhase) << i;
        EXPECT_EQ(row.cycle, w.mPhaseCycle) << i;
        EXPECT_EQ(row.totalStep, w.mTotalStep) << i;
        EXPECT_EQ(row.legs, r.LegsCommanded()) << i;
        EXPECT_FLOAT_EQ(row.gain, w.mSlowGain) << i;
        EXPECT_EQ(row.phase == Walk::STOP, w.mIsDone) << i;
        if (row.legs)
        {
            // the first step holds the right foot, then the parity decides
            const bool lefthold = w.mPhase == Walk::FIRST_STEP ? false : w.mTotalStep % 2 != 0;
            // Element (0,3) of the hold-foot matrix is expected at -0.055 while the left foot
            // holds and at 0.055 otherwise.
            EXPECT_NEAR(lefthold ? -0.055f : 0.055f, w.mHoldFootMatrix(0, 3), 1e-4f) << i;
        }
    }
}

TEST(Walk, StopWhilePreparing)
{
    WalkRig r;
    Walk& w = *r.walk;
    w.SetStepSize(-0.02f, 0, 0);
    // not yet in the pose: stays preparing, with the stopping gain
    w.mSlowGain = 0.3f;
    r.Cycle([&] { w.Stop(); });
    EXPECT_EQ(Walk::PREPARE, w.mPhase);
    EXPECT_EQ(0.2f, w.mSlowGain);

    // in the pose: stopped, the gain untouched
    r.StandInPreparePose();
    // Once in the pose, Stop enters STOP at once but reports done only on the following cycle.
    w.mSlowGain = 0.3f;
    r.Cycle([&] { w.Stop(); });
    EXPECT_EQ(Walk::STOP, w.mPhase);
    EXPECT_FALSE(w.mIsDone);
    EXPECT_EQ(0.3f, w.mSlowGain);
    EXPECT_EQ(0, w.mTotalStep);
    r.Cycle([&] { w.Stop(); });
    EXPECT_TRUE(w.mIsDone);

    // a zero step with a turn still reaches the pose and stops
    WalkRig z;
    z.walk->SetStepSize(0, 0, 10);
    // Bounded at 200 cycles, so a walk stuck preparing fails the expectation instead of looping
    // forever.
    for (int i = 0; i < 200 && z.walk->mPhase == Walk::PREPARE; ++i)
        z.Cycle([&] {
            z.walk->Stop();
            z.walk->Walk::Execute();
        });
    EXPECT_EQ(Walk::STOP, z.walk->mPhase);
}

TEST(Walk, ArmsHoldTheirPostureAndSwingInNormalSteps)
{
    WalkRig r;
    Walk& w = *r.walk;
    w.SetStepSize(0.05f, 0, 0);
    r.Cycle([&] { w.Walk::Execute(); });
    const float posture[][3] = {{JID_LARM_1, -90, 20}, {JID_RARM_1, -90, 20}, {JID_LARM_2, 5, 5},
                                {JID_RARM_2, -5, 5},   {JID_LARM_3, -90, 5},  {JID_RARM_3, 90, 5},
                                {JID_LARM_4, -60, 5},  {JID_RARM_4, 60, 5}};
    for (const auto& p : posture)
        EXPECT_FLOAT_EQ(CalculateVelFn(0, p[1], p[2]), w.mJVel[int(p[0])]) << p[0];

    // first cycle of a normal step: s = (0.12 - 0.11) / 0.11 * 60 - 30
    w.mPhase = Walk::NORMAL_STEP;
    // Starting the phase one cycle ahead and rewinding CurrentCycle makes the next cycle the
    // normal step's cycle 6, at t = 0.12.
    w.mPhaseStartCycle = static_cast<int>(r.wm->CurrentCycle) + 1;
    const float s = static_cast<float>((0.12 - 0.11f) / 0.11f * 60 - 30);
    for (int total : {1, 2})
    {
        w.mTotalStep = total;
        r.wm->CurrentCycle = w.mPhaseStartCycle - 1;
        r.Cycle([&] { w.Walk::Execute(); });
        ASSERT_EQ(6, w.mPhaseCycle);
        // Odd and even steps swing the arms in mirror image: on step 1 the left target is s - 90
        // and the right -90 - s, with s at about -24.5, and step 2 swaps them.
        EXPECT_FLOAT_EQ(CalculateVelFn(0, total == 1 ? s - 90 : -90 - s, 20), w.mJVel[JID_LARM_1]) << total;
        EXPECT_FLOAT_EQ(CalculateVelFn(0, total == 1 ? -90 - s : s - 90, 20), w.mJVel[JID_RARM_1]) << total;
    }
}

TEST(Walk, TrajectoryGeneralFailureIsLogged)
{
    WalkRig r;
    LogCapture log(*r.walk);
    // Values in the order lateral, forward, Tc, Td, Tm, Xed, Xsd, Hnor, Hao, turn.
    const float params[10] = {0, 0.05f, 0.11f, 0, 0.055f, 0, 0, 0.23f, 0.1f, 0};  // Td 0: knots coincide
    r.traj->SetParams(params);
    EXPECT_FALSE(r.walk->GeneralTrajectory());
    EXPECT_EQ("(Walk) ERROR: Trajectory general failed.\n", log.Text());
}

TEST(Walk, WithoutTrajectoryNode)
{
    std::string linkLog;
    {
        OxygenTestApp& app = SharedApp();
        std::ostringstream out;
        // The construction error is logged through the shared app's log, so a stream is attached
        // at error level. The log is flushed before the stream is removed, so the line reaches
        // out.
        app.app->GetLog()->AddStream(&out, zeitgeist::LogServer::eError);
        WalkRig r(false);
        app.app->GetLog()->flush();
        app.app->GetLog()->RemoveStream(&out);
        EXPECT_EQ("(Walk) ERROR: Trajectory not found.\n", out.str());

        Walk& w = *r.walk;
        LogCapture log(w);
        // the setters record their values only
        w.SetStepSize(0.5f, 0.02f, 6);
        EXPECT_FLOAT_EQ(0.16f, w.mDsX);
        EXPECT_FLOAT_EQ(0.02f, w.mDsY);
        w.SetTurnStepSize(3);
        EXPECT_FLOAT_EQ(7, w.mTurnAngleDeg);
        EXPECT_FALSE(w.GeneralTrajectory());

        // the arms only
        r.Cycle([&] {
            w.Walking();
            w.Walk::Execute();
        });
        EXPECT_FALSE(r.LegsCommanded());
        // Only the arms get velocities; the legs stay unset and the phase stays PREPARE.
        EXPECT_NE(0, w.mJVel[JID_LARM_1]);
        EXPECT_EQ(Walk::PREPARE, w.mPhase);
        EXPECT_NE(std::string::npos, log.Text().find("(Walk) ERROR: Trajectory not found.\n"));

        // stopping ends the walk at once
        r.Cycle([&] { w.Stop(); });
        EXPECT_EQ(Walk::STOP, w.mPhase);
        EXPECT_TRUE(w.mIsDone);

        // the walk-to skill runs on without the node
        r.walk->SetParam(WalkToParam(salt::Vector2f(0.5f, 1), 0, salt::Vector2f(0, 1), WALK_TO_POINT, false,
                                     salt::Vector2f(-5, 5)));
        // Unlike the qualified w.Walk::Execute() calls above, this call dispatches virtually to
        // whatever Execute the object overrides.
        r.Cycle([&] { r.walk->Execute(); });
        EXPECT_FALSE(r.LegsCommanded());
        r.walk->StopSignal();
        r.Cycle([&] { r.walk->Execute(); });
        // After StopSignal, done is checked only after two cycles.
        r.Cycle([&] { r.walk->Execute(); });
        EXPECT_TRUE(r.walk->IsDone());
    }
}
