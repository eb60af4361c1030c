/*
 * Unit tests of the WalkTo skill, each on a fresh WalkRig, that either call one WalkTo method
 * directly or run a whole planning cycle, then check the fields the skill leaves behind.
 * Parameters come from WorldParam (world target and heading) or RelativeParam (robot-relative
 * target and direction vector). SetParam must come before any field is preset, because it resets
 * the walk. Planner presets a walk in the middle of its normal steps, and each Plan call replays
 * the planning moment of one step through Execute.
 */
#include "skill/walkto.h"
#include "tests/skill/walk_testenv.h"
#include "tests/support/capture.h"
#include "tests/support/logcapture.h"

#include <gtest/gtest.h>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <vector>

namespace
{
// Non-finite inputs: SetParam and ResetTarget are expected to refuse them, and SuccedStep to
// ignore them.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The true flag becomes mUseWorldInf, and bound becomes the direction window mDirErrBnd; the
// direction vector is always (0, 1) here.
WalkToParam WorldParam(float x, float y, float dir, eWalkToType type = WALK_TO_POINT,
                       salt::Vector2f bound = salt::Vector2f(0, 0))
{
    return WalkToParam(salt::Vector2f(x, y), dir, salt::Vector2f(0, 1), type, true, bound);
}

// The false flag clears mUseWorldInf; the heading is given by the vector dir, the angle is 0, and
// the window is fixed at (-5, 5).
WalkToParam RelativeParam(float tx, float ty, salt::Vector2f dir, eWalkToType type = WALK_TO_POINT)
{
    return WalkToParam(salt::Vector2f(tx, ty), 0, dir, type, false, salt::Vector2f(-5, 5));
}

// A walk under way, at the planning moment of an even normal step.
struct Planner : WalkRig
{
    // SetParam runs first because it zeroes mTotalStep and the phase; the step counters are raised
    // to 20 only after it. The default ball at (5, 5) is far from every target used.
    explicit Planner(const WalkToParam& p)
    {
        walk->SetParam(p);
        // 20 is even, and each Plan adds 2, so the step count stays even however often Plan is
        // called.
        walk->mTotalStep = walk->mCurrentStep = 20;
        Place(0, 0, 0);
        wm->mBallPos.assign(1, salt::Vector3f(5, 5, 0));
    }
    // Cycle increments CurrentCycle before Execute, so the start cycle set here is the very cycle
    // being run. For example, CurrentCycle 0 gives a start of 1, and Execute then sees cycle 1.
    void Plan()
    {
        orvextest::Capture quiet;
        ++walk->mTotalStep;
        ++walk->mTotalStep;
        walk->mPhase = Walk::NORMAL_STEP;
        walk->mPhaseCycle = 6;
        walk->mPhaseTime = 0.2;
        walk->mPhaseStartCycle = static_cast<int>(wm->CurrentCycle) + 1;
        Cycle([&] { walk->Execute(); });
    }
    // Replaces any earlier ball with a single ball on the ground.
    void SetBall(float x, float y) { wm->mBallPos.assign(1, salt::Vector3f(x, y, 0)); }
};
} // namespace

// Values right after construction, before any SetParam.
TEST(WalkTo, StartValues)
{
    WalkRig r;
    const WalkTo& w = *r.walk;
    EXPECT_EQ(0, w.mMarkCounter);
    EXPECT_EQ(0, w.mWalkingCounter);
    EXPECT_EQ(salt::Vector2f(0, 1), w.mTargetDirVec);
    EXPECT_EQ(salt::Vector2f(-10, 10), w.mDirErrBnd);
    EXPECT_FALSE(w.mUseWorldInf);
    EXPECT_FALSE(w.backing);
    EXPECT_FALSE(w.boundarySame);
    // The same tiny step size that SetParam restores.
    EXPECT_EQ(salt::Vector3f(0.001f, 0.001f, 0.001f), w.mCurrentStepSize);
}

TEST(WalkTo, SetParamRestartsTheWalk)
{
    WalkRig r;
    WalkTo& w = *r.walk;
    w.mPhase = Walk::NORMAL_STEP;
    w.mTotalStep = 9;
    w.mStopFlag = w.mBrakeFlag = w.mIsDone = true;
    // Sets mStopSignal, which SetParam is expected to clear again.
    w.StopSignal();
    w.mWalkState = WalkTo::FORWARD;
    w.mWalkingCounter = 7;
    w.mCurrentStepSize = salt::Vector3f(0.02f, 0.1f, 3);
    w.SetParam(WorldParam(1, 2, 30, WALK_TO_KICK, salt::Vector2f(-4, 4)));
    EXPECT_EQ(Walk::PREPARE, w.mPhase);
    EXPECT_EQ(0, w.mTotalStep);
    EXPECT_FALSE(w.mStopFlag || w.mBrakeFlag || w.mIsDone || w.mStopSignal);
    EXPECT_EQ(WalkTo::WAITING, w.mWalkState);
    EXPECT_EQ(0, w.mWalkingCounter);
    EXPECT_EQ(salt::Vector3f(0.001f, 0.001f, 0.001f), w.mCurrentStepSize);
    EXPECT_EQ(salt::Vector2f(1, 2), w.mTargetPoint);
    EXPECT_EQ(30, w.mTargetDirAng);
    EXPECT_EQ(WALK_TO_KICK, w.mWalkToType);
    EXPECT_TRUE(w.mUseWorldInf);
    // A restarted walk begins with a small step back of 0.02, and the trajectory node receives the
    // same value.
    EXPECT_FLOAT_EQ(-0.02f, w.mDsX);
    EXPECT_FLOAT_EQ(-0.02f, r.traj->mDs3D.y());
}

// For each bad parameter, sent through SetParam and then through ResetTarget, the test expects
// exactly one error line and the earlier target, heading, window and phase left unchanged.
TEST(WalkTo, RefusedParameters)
{
    const WalkToParam good = WorldParam(1, 2, 30);
    struct Case
    {
        // The entry points take boost::any, so a bare float fails the cast and is logged as
        // bad_any_cast.
        boost::any param;
        const char* log;
    } cases[] = {
        {1.0f, "ERROR:  (WalkTo) bad_any_cast!\n"},
        {WorldParam(kNaN, 2, 30), "ERROR:  (WalkTo) target or direction not finite!\n"},
        {WorldParam(1, kInf, 30), "ERROR:  (WalkTo) target or direction not finite!\n"},
        {WorldParam(1, 2, kNaN), "ERROR:  (WalkTo) target or direction not finite!\n"},
        {RelativeParam(1, 2, salt::Vector2f(kNaN, 1)), "ERROR:  (WalkTo) target or direction not finite!\n"},
        {WorldParam(1, 2, 30, WALK_TO_POINT, salt::Vector2f(-kInf, 4)),
         "ERROR:  (WalkTo) target or direction not finite!\n"},
    };
    for (const Case& c : cases)
    {
        for (bool reset : {false, true})
        {
            WalkRig r;
            WalkTo& w = *r.walk;
            w.SetParam(good);
            // An accepted SetParam would reset the phase to PREPARE, so a phase still at
            // FIRST_STEP shows that the call was refused.
            w.mPhase = Walk::FIRST_STEP;
            LogCapture log(w);
            if (reset)
                w.ResetTarget(c.param);
            else
                w.SetParam(c.param);
            EXPECT_EQ(c.log, log.Text());
            EXPECT_EQ(Walk::FIRST_STEP, w.mPhase);
            EXPECT_EQ(salt::Vector2f(1, 2), w.mTargetPoint);
            EXPECT_EQ(30, w.mTargetDirAng);
            EXPECT_EQ(salt::Vector2f(0, 1), w.mTargetDirVec);
            // The window is (0, 0) because the good parameter used WorldParam's default bound.
            EXPECT_EQ(salt::Vector2f(0, 0), w.mDirErrBnd);
        }
    }
}

TEST(WalkTo, ResetTargetKeepsTheWalkAndAnOpenDribbleWindow)
{
    WalkRig r;
    WalkTo& w = *r.walk;
    // A dribble with an open window of (-20, -20).
    w.SetParam(WorldParam(1, 1, 10, WALK_TO_DRIBBLE, salt::Vector2f(-20, -20)));
    w.mPhase = Walk::NORMAL_STEP;
    w.mWalkingCounter = 4;

    // the window is open: target point taken, direction and window kept
    w.ResetTarget(WorldParam(2, 2, 50, WALK_TO_DRIBBLE, salt::Vector2f(-30, -30)));
    EXPECT_EQ(salt::Vector2f(2, 2), w.mTargetPoint);
    EXPECT_EQ(10, w.mTargetDirAng);
    EXPECT_EQ(salt::Vector2f(-20, -20), w.mDirErrBnd);
    // another type takes the direction at once
    w.ResetTarget(WorldParam(2, 2, 50, WALK_TO_KICK, salt::Vector2f(-30, -30)));
    EXPECT_EQ(50, w.mTargetDirAng);

    // a forward step clears the window; the next dribble is taken
    w.ResetTarget(WorldParam(2, 2, 60, WALK_TO_DRIBBLE, salt::Vector2f(-25, -25)));
    EXPECT_EQ(50, w.mTargetDirAng);
    // ExecuteForward clears the window to (0, 0). After that, a dribble ResetTarget takes the new
    // heading and the new window.
    w.ExecuteForward();
    EXPECT_EQ(salt::Vector2f(0, 0), w.mDirErrBnd);
    w.ResetTarget(WorldParam(2, 2, 60, WALK_TO_DRIBBLE, salt::Vector2f(-25, -25)));
    EXPECT_EQ(60, w.mTargetDirAng);
    EXPECT_EQ(salt::Vector2f(-25, -25), w.mDirErrBnd);

    // robot-relative target
    w.ResetTarget(RelativeParam(0.1f, 0.5f, salt::Vector2f(1, 0), WALK_TO_KICK));
    EXPECT_FALSE(w.mUseWorldInf);
    EXPECT_EQ(salt::Vector2f(1, 0), w.mTargetDirVec);
    EXPECT_EQ(WALK_TO_KICK, w.mWalkToType);
    // Unlike SetParam, ResetTarget keeps the phase and the walking counter.
    EXPECT_EQ(Walk::NORMAL_STEP, w.mPhase);
    EXPECT_EQ(4, w.mWalkingCounter);
}

// The target lies 0.5 m ahead with the body turned 10 degrees. The walk must finish with zero
// steps, in the WAITING state and the STOP phase.
TEST(WalkTo, NearPointTargetFinishesWithoutAStep)
{
    WalkRig r;
    r.Place(0, 0, 10);
    r.walk->SetParam(WorldParam(0.5f, 0, 0));
    orvextest::Capture quiet;
    // The 300-cycle cap only bounds a walk that never finishes.
    for (int i = 0; i < 300 && !r.walk->IsDone(); ++i) r.Cycle([&] { r.walk->Execute(); });
    EXPECT_TRUE(r.walk->IsDone());
    EXPECT_EQ(WalkTo::WAITING, r.walk->mWalkState);
    EXPECT_EQ(0, r.walk->mTotalStep);
    EXPECT_EQ(Walk::STOP, r.walk->mPhase);
}

// 0.5235988 rad is 30 degrees, so the bearing errors for the rows are 30, 15, 8 and 15. The last
// row shows that an error of 15, which turned in the second row, stays FORWARD once forward
// walking has begun.
TEST(WalkTo, TurnUntilTheBearingErrorIsSmall)
{
    // a point 2 m away, 30 degrees off the body
    Planner p(WorldParam(2 * std::cos(0.5235988f), 2 * std::sin(0.5235988f), 0));
    struct Step
    {
        float body;
        WalkTo::eWalkState state;
        float turn;  // turn per step given to the gait
    } steps[] = {
        {0, WalkTo::TURN, 10}, {15, WalkTo::TURN, 10}, {22, WalkTo::FORWARD, 3},
        {15, WalkTo::FORWARD, 3},
    };
    for (const Step& s : steps)
    {
        p.Place(0, 0, s.body);
        p.Plan();
        EXPECT_EQ(s.state, p.walk->mWalkState) << s.body;
        EXPECT_NEAR(s.turn, p.walk->mTurnAngleDeg, 1e-4f) << s.body;
    }
}

TEST(WalkTo, SlowsDownBeforeLeavingAFastWalk)
{
    // walking fast with the counter at 6 when planning chooses a turn: the
    // state stays while the counter drops by 3, and every planning without
    // brake adds 1 again
    Planner p(WorldParam(2 * std::cos(0.5235988f), 2 * std::sin(0.5235988f), 0));
    p.walk->mWalkState = WalkTo::FORWARD;
    p.walk->mWalkingCounter = 6;
    struct After
    {
        WalkTo::eWalkState state;
        float counter;
    } expected[] = {{WalkTo::FORWARD, 4}, {WalkTo::FORWARD, 2}, {WalkTo::TURN, 1}};
    // Traced: 6-3+1 = 4, then 4-3+1 = 2. On the third planning the state leaves FORWARD and the
    // counter ends at 1.
    for (const After& e : expected)
    {
        p.Plan();
        EXPECT_EQ(e.state, p.walk->mWalkState);
        EXPECT_EQ(e.counter, p.walk->mWalkingCounter);
    }
}

TEST(WalkTo, CounterAcrossStateChanges)
{
    struct Case
    {
        eWalkToType type;
        WalkTo::eWalkState old;
        float counter;
        WalkTo::eWalkState state;
        float after;  // counter after the planning, its own +1 included
    } cases[] = {
        {WALK_TO_DRIBBLE, WalkTo::FORWARD, 5, WalkTo::DRIBBLE, 6},  // keeps its speed
        {WALK_TO_KICK, WalkTo::FORWARD, 2, WalkTo::MARKING, 1},     // starts again
        {WALK_TO_KICK, WalkTo::MARKING, 3, WalkTo::MARKING, 4},
    };
    for (const Case& c : cases)
    {
        // Target and ball both lie 0.2 m straight ahead, with a window of (-30, -30).
        Planner p(WorldParam(0.2f, 0, 0, c.type, salt::Vector2f(-30, -30)));
        p.SetBall(0.2f, 0);
        p.walk->mWalkState = c.old;
        p.walk->mWalkingCounter = c.counter;
        p.Plan();
        EXPECT_EQ(c.state, p.walk->mWalkState) << c.type;
        EXPECT_EQ(c.after, p.walk->mWalkingCounter) << c.type;
    }
}

// Each row places the ball, sets backing, and checks the state, lateral offset and forward offset
// chosen by a single UpdateWalkState call.
TEST(WalkTo, KickAndDribblePositioning)
{
    struct Case
    {
        eWalkToType type;
        float ahead, right;  // ball relative to the robot, which faces +x
        bool backing;
        WalkTo::eWalkState state;
        float lateral, forward;  // mDeltaLocalY, mLocalVec.x
        const char* trace;
    } cases[] = {
        // not too close: the nearer foot to the ball
        {WALK_TO_KICK, 0.2f, -0.05f, false, WalkTo::MARKING, -0.01f, 0.2f, ""},
        {WALK_TO_KICK, 0.2f, 0.05f, false, WalkTo::MARKING, 0.01f, 0.2f, ""},
        // too close: step aside
        {WALK_TO_KICK, 0.05f, 0.02f, false, WalkTo::MARKING, 0.38f, 0.2f, "34 "},
        {WALK_TO_DRIBBLE, 0.05f, -0.02f, false, WalkTo::MARKING, 0.38f, 0, ""},
        // too close and well aside: step back
        {WALK_TO_KICK, 0.05f, 0.2f, false, WalkTo::MARKING, 0, -0.09f, ""},
        // backing on until 0.09 ahead
        {WALK_TO_KICK, 0.08f, 0, true, WalkTo::MARKING, 0.4f, 0.2f, ""},
        {WALK_TO_KICK, 0.08f, 0, false, WalkTo::MARKING, -0.04f, 0.2f, ""},
        // dribble in its window, and out of it
        {WALK_TO_DRIBBLE, 0.2f, 0.01f, false, WalkTo::DRIBBLE, -0.03f, 0.2f, ""},
        {WALK_TO_DRIBBLE, 0.2f, 0.05f, false, WalkTo::MARKING, 0.05f, 0.2f, ""},
    };
    for (const Case& c : cases)
    {
        Planner p(WorldParam(0.2f, 0, 0, c.type, salt::Vector2f(-30, -30)));
        // The robot faces world +x, so its right side is world -y; the ball's y is therefore
        // -right.
        p.SetBall(c.ahead, -c.right);
        p.walk->backing = c.backing;
        orvextest::Capture out;
        p.walk->mCurrentStep = 0;
        // Called on its own, without Execute, so only the state choice is checked and no gait step
        // is planned.
        p.walk->UpdateWalkState();
        EXPECT_EQ(c.state, p.walk->mWalkState) << c.ahead << " " << c.right;
        EXPECT_NEAR(c.lateral, p.walk->mDeltaLocalY, 1e-5f) << c.ahead << " " << c.right;
        EXPECT_NEAR(c.forward, p.walk->mLocalVec.x(), 1e-5f) << c.ahead << " " << c.right;
        // The printed output is compared exactly; most rows expect none.
        EXPECT_EQ(c.trace, out.Out());
    }
}

TEST(WalkTo, BallLostTurnsOnTheSpot)
{
    Planner p(WorldParam(2, 0, 0, WALK_TO_KICK));
    // With the ball not found, the expected result is a turn on the spot: mDeltaAngle 100 and a
    // turn of -10 per step.
    p.walk->mBallFind = false;
    p.Plan();
    EXPECT_EQ(WalkTo::TURN, p.walk->mWalkState);
    EXPECT_EQ(100, p.walk->mDeltaAngle);
    EXPECT_FLOAT_EQ(-10, p.walk->mTurnAngleDeg);
}

// The rows show the counter clamped to 0..14 (20 becomes 14, -3 becomes 0), mDsX taken from the
// counter (0 gives 0.03, 6 gives 0.09, 14 gives 0.16), and braking when the distance is small
// (0.48 at counter 6, 0.06 at counter 0).
TEST(WalkTo, FastSpeedTable)
{
    struct Case
    {
        float counter, dis;
        float clamped, dsX, target;
        bool brake;
    } cases[] = {
        {6, 1.0f, 6, 0.09f, 0.09f, false},  {6, 0.48f, 6, 0.09f, 0.09f, true}, {6, 0.4f, 6, 0.09f, 0.09f, true},
        {20, 5, 14, 0.16f, 0.17f, false},   {-3, 1, 0, 0.03f, 0.03f, false},   {0, 0.06f, 0, 0.03f, 0.03f, true},
    };
    for (const Case& c : cases)
    {
        WalkRig r;
        r.walk->mWalkingCounter = c.counter;
        // The forward step starts 0.01 below the expected target, so each row also checks a single
        // ramp of 0.01. For counter 14 the step reaches 0.17 while mDsX stays at 0.16.
        r.walk->mCurrentStepSize = salt::Vector3f(0, c.target - 0.01f, 0);
        r.walk->ExecuteFastSpeed(c.dis);
        EXPECT_EQ(c.clamped, r.walk->mWalkingCounter) << c.counter;
        EXPECT_FLOAT_EQ(c.dsX, r.walk->mDsX) << c.counter;
        EXPECT_FLOAT_EQ(c.target, r.walk->mCurrentStepSize.y()) << c.counter;
        EXPECT_EQ(c.brake, r.walk->mBrakeFlag) << c.counter << " " << c.dis;
    }
}

TEST(WalkTo, StepRamp)
{
    WalkRig r;
    WalkTo& w = *r.walk;
    // The arguments are targets for forward (y), lateral (x) and turn (z). One call moves them by
    // at most 0.02, 0.01 and 3: from 0.001 that gives 0.021, 0.011 and -2.999.
    w.SuccedStep(0.17f, 0.02f, -7);
    EXPECT_FLOAT_EQ(0.021f, w.mCurrentStepSize.y());
    EXPECT_FLOAT_EQ(0.011f, w.mCurrentStepSize.x());
    EXPECT_FLOAT_EQ(-2.999f, w.mCurrentStepSize.z());
    // Each target is now within that reach, so all three are taken exactly.
    w.SuccedStep(0.03f, 0.02f, -4);
    EXPECT_FLOAT_EQ(0.03f, w.mCurrentStepSize.y());
    EXPECT_FLOAT_EQ(0.02f, w.mCurrentStepSize.x());
    EXPECT_FLOAT_EQ(-4, w.mCurrentStepSize.z());
    // A non-finite value in any position leaves the whole step unchanged.
    for (float bad : {kNaN, kInf})
    {
        w.SuccedStep(bad, 0, 0);
        w.SuccedStep(0, bad, 0);
        w.SuccedStep(0, 0, bad);
        EXPECT_EQ(salt::Vector3f(0.02f, 0.03f, -4), w.mCurrentStepSize);
    }
}

TEST(WalkTo, StopRequestBrakesOneCountPerStep)
{
    Planner p(WorldParam(5, 0, 0));
    p.walk->mWalkState = WalkTo::FORWARD;
    p.walk->mWalkingCounter = 5;
    p.walk->mCurrentStepSize = salt::Vector3f(0, 0.08f, 0);
    p.walk->StopSignal();
    std::vector<float> counters;
    // The loop stops as soon as mStopFlag is set; 10 planning steps are only a cap.
    for (int i = 0; i < 10 && !p.walk->mStopFlag; ++i)
    {
        p.Plan();
        counters.push_back(p.walk->mWalkingCounter);
    }
    // at 0 the walk stops; that planning still counts its step
    EXPECT_EQ((std::vector<float>{4, 3, 2, 1, 0, 1}), counters);
    EXPECT_TRUE(p.walk->mStopFlag);
}

TEST(WalkTo, ReportsItsStepSizeEveryCycle)
{
    Planner p(RelativeParam(0.3f, 1, salt::Vector2f(0, 1)));
    for (int i = 0; i < 3; ++i)
    {
        p.Plan();
        // After every planning, the world model holds the same step size as the skill.
        EXPECT_EQ(p.walk->mCurrentStepSize, p.wm->mLastStepSize);
    }
    EXPECT_GT(p.walk->mCurrentStepSize.y(), 0.05f);
}

// Each row runs ExecuteRevolve once on a relative target and checks the ramped step, the reached
// flag and the printed output.
TEST(WalkTo, RevolveNearTheTarget)
{
    struct Case
    {
        salt::Vector2f target, dir;
        salt::Vector3f before, after;  // mCurrentStepSize: lateral, forward, turn
        bool reached;
        const char* trace;
    } cases[] = {
        // close in front: the small step, and the target counts as reached
        {{0.02f, 0.03f}, {0, 1}, {0.001f, 0.001f, 0.001f}, {0.011f, 0.021f, 0.000001f}, true, ""},
        {{0.02f, 0.03f}, {0, 1}, {0.02f, 0.03f, 0}, {0.02f, 0.03f, 0.000001f}, true, ""},
        // facing away: the turn near the target is limited to 20
        {{0, 0.03f}, {0, -1}, {0, 0.03f, -19}, {0, 0.03f, -20}, false, ""},
        // far ahead: full forward speed, ramped
        {{0, 3}, {0, 1}, {0, 0.15f, 0}, {0, 0.16f, 0.000001f}, false, ""},
        // no direction or no target: messages, angle 0, nothing undefined
        {{0.02f, 0.03f}, {0, 0}, {0.02f, 0.03f, 0}, {0.02f, 0.03f, 0.000001f}, true, "ERROR walkto line 261\n"},
        {{0.02f, 0.03f}, {kNaN, 1}, {0.02f, 0.03f, 0}, {0.02f, 0.03f, 0.000001f}, true, ""},
        {{0, 0}, {0, 1}, {0, 0, 0}, {0, 0, 0.000001f}, true, "error walkto line305\n"},
    };
    for (const Case& c : cases)
    {
        WalkRig r;
        WalkTo& w = *r.walk;
        w.SetParam(RelativeParam(c.target.x(), c.target.y(), salt::Vector2f(0, 1)));
        // Overwritten after SetParam, because SetParam would refuse the NaN direction and these
        // rows must reach ExecuteRevolve with it.
        w.mTargetDirVec = c.dir;
        w.mCurrentStepSize = c.before;
        // Preset to the opposite of the expected value, so a passing row shows that ExecuteRevolve
        // set it.
        r.wm->ReachedDesiredPos = !c.reached;
        orvextest::Capture out;
        w.ExecuteRevolve();
        EXPECT_NEAR(c.after.x(), w.mCurrentStepSize.x(), 1e-6f) << c.target.y() << " " << c.dir.y();
        EXPECT_NEAR(c.after.y(), w.mCurrentStepSize.y(), 1e-6f) << c.target.y() << " " << c.dir.y();
        EXPECT_NEAR(c.after.z(), w.mCurrentStepSize.z(), 1e-6f) << c.target.y() << " " << c.dir.y();
        EXPECT_EQ(c.reached, r.wm->ReachedDesiredPos) << c.target.y();
        EXPECT_EQ(c.trace, out.Out());
        // the gait follows the ramped step
        EXPECT_NEAR(w.mCurrentStepSize.y() == 0 && w.mCurrentStepSize.x() == 0 ? 0.00001f : w.mCurrentStepSize.y(),
                    w.mDsX, 1e-6f);
    }
}

// Even with the brake on, three relative plannings leave the counter at 0, not below it, and the
// state at REVOLVE.
TEST(WalkTo, RelativeWalkCounterHasAFloor)
{
    Planner p(RelativeParam(0.3f, 1, salt::Vector2f(0, 1)));
    p.walk->mBrakeFlag = true;
    for (int i = 0; i < 3; ++i) p.Plan();
    EXPECT_EQ(WalkTo::REVOLVE, p.walk->mWalkState);
    EXPECT_EQ(0, p.walk->mWalkingCounter);
}

// Each call adds one to mMarkCounter. In every row the turn has the opposite sign to the error and
// stays within 5: 8 gives -5, -2 gives 2 and -9 gives 5.
TEST(WalkTo, MarkingStepLimits)
{
    struct Case
    {
        int marks;
        float lateral, forward, turnError;
        float dsY, dsX, turn;  // the step given to the gait
    } cases[] = {
        {0, 0.1f, 0.05f, 8, 0.02f, 0.02f, -5},     {1, -0.1f, -0.09f, -2, -0.02f, -0.04f, 2},
        {2, 0.1f, 0.01f, 0, 0.04f, 0.01f, 0},      {2, 0.05f, 0.3f, -9, 0.02f, 0.04f, 5},
        {5, -0.08f, -0.08f, 0, -0.04f, -0.02f, 0},
    };
    for (const Case& c : cases)
    {
        WalkRig r;
        WalkTo& w = *r.walk;
        w.mMarkCounter = c.marks;
        w.mDeltaLocalY = c.lateral;
        w.mLocalVec = salt::Vector2f(c.forward, 0);
        w.mDeltaAngle = c.turnError;
        w.ExecuteMarking();
        EXPECT_FLOAT_EQ(c.dsY, w.mDsY) << c.marks << " " << c.lateral;
        EXPECT_FLOAT_EQ(c.dsX, w.mDsX) << c.marks << " " << c.forward;
        EXPECT_FLOAT_EQ(c.turn, w.mTurnAngleDeg) << c.marks;
        EXPECT_EQ(c.marks + 1, w.mMarkCounter);
    }
}

TEST(WalkTo, HeadFollowsTheBall)
{
    Planner p(RelativeParam(0.3f, 1, salt::Vector2f(0, 1)));
    // The ball counts as seen.
    p.wm->vo_loc_num[BALL] = 1;
    for (int flag = FLAG_1_L; flag < FLAG_1_L + 3; ++flag) p.wm->vo_loc_num[flag] = 1;  // three landmarks seen
    p.wm->mVisionSenseMap[BALL].theta = 30;
    p.wm->mVisionSenseMap[BALL].phi = -30;
    p.Plan();
    // The ball's theta drives the first head joint and its phi the second, each through
    // CalculateVelFn with the gain 100.
    EXPECT_FLOAT_EQ(CalculateVelFn(30, 0, 100), p.walk->mJVel[JID_HEAD_1]);
    EXPECT_FLOAT_EQ(CalculateVelFn(0, -30, 100), p.walk->mJVel[JID_HEAD_2]);
}
