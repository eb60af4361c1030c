/*
 * Tests the Kick skill through a SkillRig. `SetParam` takes an int: its sign picks the foot,
 * through `mLRFactor` and the mirror; its size picks the side kick when it is 2; and the lean
 * angle gets the foot's sign. Each phase waits on sensed joint angles, the gyro and its counter
 * before moving on. `PlantFor` fakes the readings that let the current phase pass, and a phase
 * whose pose is never reached ends the kick after a fixed number of cycles. Pose checks run
 * `StartCycle` and `Execute` without `EndCycle`, so `mJVel` holds the unmirrored velocities.
 */
#include "skill/kick.h"
#include "tests/skill/skillrig.h"
#include "tests/support/logcapture.h"

#include <gtest/gtest.h>

namespace
{
typedef Kick K;
typedef PhaseRuns<K::TPhase> Runs;

// True when `part` occurs in `s`; an empty `part` always matches, which the side-kick cases below
// rely on.
bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Sensed angles that let each phase go on, as the kicking leg sees them.
void PlantFor(SkillRig<Kick>& r, K::TPhase p)
{
    // Resetting angles and gyro first means each phase sees only the readings set here, not those
    // left from the previous plant.
    r.AllAngles(0);
    r.Gyro(0, 0);
    switch (p)
    {
    // Both knees at the crouch angle, with zero roll and zero gyro, let the crouch and the lean
    // pass.
    case K::DESCEND_BODY:
    case K::LEAN:
        r.SeenAngle(JID_LLEG_4, -DESCEND_KNEE_ANGLE);
        r.SeenAngle(JID_RLEG_4, -DESCEND_KNEE_ANGLE);
        break;
    // Hip 60, knee -30 and ankle -10 are the drawn-back pose that moves on to `SWING` once the
    // counter reaches 16.
    case K::MOVE_BACK_LEG:
        r.SeenAngle(JID_RLEG_4, -30);
        r.SeenAngle(JID_RLEG_3, 60);
        r.SeenAngle(JID_RLEG_5, -10);
        break;
    // Any hip pitch above 89 ends the swing.
    case K::SWING: r.SeenAngle(JID_RLEG_3, 95); break;
    case K::GET_BACK:
        r.SeenAngle(JID_RLEG_3, 56.2f);
        // The settling roll must lie on the foot's own side: -0.3 passes for the right foot and
        // +0.3 for the left. Multiplying by `mLRFactor` gives the passing value for either foot.
        r.SeenAngle(JID_RLEG_2, -0.3f * r.s.mLRFactor);
        break;
    default: break;
    }
}
} // namespace

// `k=0` counts as a right-foot forward kick, like 1; only -2 and 2 set the side-kick flag.
TEST(Kick, FootMirrorAndVariantByParameter)
{
    struct Case
    {
        int k;
        int lrFactor;
        bool mirror, side;
        float lean;
        const char* swingHip;  // command carrying the kicking hip's fixed swing velocity
        const char* swingKnee;
    } cases[] = {
        {-2, -1, true, true, -13, "", ""},
        {-1, -1, true, false, -13, "(lle3 70)", "(lle4 100)"},
        {0, 1, false, false, 13, "(rle3 70)", "(rle4 100)"},
        {1, 1, false, false, 13, "(rle3 70)", "(rle4 100)"},
        {2, 1, false, true, 13, "", ""},
    };
    for (const Case& c : cases)
    {
        SkillRig<Kick> r;
        r.s.SetParam(c.k);
        EXPECT_EQ(c.lrFactor, r.s.mLRFactor) << c.k;
        EXPECT_EQ(c.mirror, r.s.mUseMirror) << c.k;
        EXPECT_EQ(c.side, r.s.mSideKickFlag) << c.k;
        EXPECT_EQ(c.lean, r.s.mLeanAngle) << c.k;
        EXPECT_EQ(K::DESCEND_BODY, r.s.mPhase);
        // The lean is `KICK_LEAN_ANGLE` times `mLRFactor`: 13 for the right foot, -13 for the
        // left.
        EXPECT_EQ(13, K::KICK_LEAN_ANGLE);

        if (!c.side)
        {
            // The phase is forced to `SWING` and executed without `EndCycle`, so the roll and yaw
            // are read before the mirror.
            r.s.mPhase = K::SWING;
            r.s.StartCycle();
            r.s.Execute();
            EXPECT_EQ(K::SWING, r.s.mPhase);
            // the legs lean by the lean angle, computed for the right foot
            EXPECT_NEAR(VelFromZero(-c.lean, 100), r.s.mJVel[JID_RLEG_2], 1e-5f);
            EXPECT_NEAR(VelFromZero(c.lean, 100), r.s.mJVel[JID_LLEG_6], 1e-5f);
            // `EndCycle` returns the sent text. There the fixed swing velocities (hip 70, knee
            // 100, ankle 100) appear under the left leg's names when mirrored and the right leg's
            // otherwise.
            const std::string cmd = r.s.EndCycle();
            EXPECT_TRUE(Contains(cmd, c.swingHip)) << c.k << " " << cmd;
            EXPECT_TRUE(Contains(cmd, c.swingKnee)) << c.k << " " << cmd;
            EXPECT_TRUE(Contains(cmd, c.mirror ? "(lle5 100)" : "(rle5 100)")) << cmd;
        }
        else
        {
            // the turn moves both hip yaws; the stance change steps with the kicking leg
            r.s.mPhase = K::TURN;
            // `Cycle` includes `EndCycle`, so from here on `mJVel` holds the velocities as sent.
            r.Cycle();
            EXPECT_NEAR(VelFromZero(-65, 100), r.s.mJVel[JID_LLEG_1], 1e-5f);
            EXPECT_NEAR(VelFromZero(-65, 100), r.s.mJVel[JID_RLEG_1], 1e-5f);
            r.s.mPhase = K::CHANGESTAND;
            r.Cycle();  // velocities as sent: the kicking leg's hip pitch
            // The kicking hip pitch lands on `LLEG_3` when mirrored, and the standing hip on the
            // other leg; both use a maximum velocity of 10.
            EXPECT_NEAR(VelFromZero(19.597301f, 10), r.s.mJVel[c.mirror ? JID_LLEG_3 : JID_RLEG_3], 1e-5f);
            EXPECT_NEAR(VelFromZero(DESCEND_HIP_ANGLE, 10), r.s.mJVel[c.mirror ? JID_RLEG_3 : JID_LLEG_3], 1e-5f);
            // The left roll targets 1.5 times the lean, 19.5 for `k=2` and -19.5 for `k=-2`.
            EXPECT_NEAR(VelFromZero(1.5f * c.lean, 10), r.s.mJVel[JID_LLEG_2], 1e-5f);
        }
    }
}

// Each case places the skill in a phase with a counter and sensed readings, runs one cycle, and
// checks the next phase and the done flag.
TEST(Kick, TransitionsThatWaitOnAPose)
{
    struct Case
    {
        const char* name;
        int k;
        K::TPhase phase;
        int counter;
        float lknee, rknee, lroll, rroll;  // leg angles 4 and 2 as the skill sees them
        float rhip, rankle;                // kicking leg angles 3 and 5
        float gyro;
        K::TPhase next;
        bool done;
    } cases[] = {
        {"crouched and steady", 1, K::DESCEND_BODY, 5, -65.2f, -65.3f, 0, 0, 0, 0, 0.5f, K::LEAN, false},
        {"roll not yet 0", 1, K::DESCEND_BODY, 5, -65.2f, -65.2f, 0.2f, 0, 0, 0, 0, K::DESCEND_BODY, false},
        {"knee not within 0.1", 1, K::DESCEND_BODY, 5, -65.1f, -65.2445f, 0, 0, 0, 0, 0, K::DESCEND_BODY, false},
        {"not steady", 1, K::DESCEND_BODY, 5, -65.2445f, -65.2445f, 0, 0, 0, 0, 0.95f, K::DESCEND_BODY, false},
        {"side kick needs 0.8", 2, K::DESCEND_BODY, 5, -65.2445f, -65.2445f, 0, 0, 0, 0, 0.85f, K::DESCEND_BODY, false},
        {"side kick steady", -2, K::DESCEND_BODY, 5, -65.2445f, -65.2445f, 0, 0, 0, 0, 0.7f, K::LEANFORTURN, false},
        {"leg drawn back", 1, K::MOVE_BACK_LEG, 16, -65, -30, 0, 0, 60, -10, 0, K::SWING, false},
        {"leg drawn back, left", -1, K::MOVE_BACK_LEG, 16, -65, -30, 0, 0, 60, -10, 0, K::SWING, false},
        {"drawn back too early", 1, K::MOVE_BACK_LEG, 15, -65, -30, 0, 0, 60, -10, 0, K::MOVE_BACK_LEG, false},
        {"ankle not back", 1, K::MOVE_BACK_LEG, 16, -65, -30, 0, 0, 60, -4, 0, K::MOVE_BACK_LEG, false},
        {"swing passes at once", 1, K::MOVE_BACK_LEG, 16, -65, -30, 0, 0, 95, -10, 0, K::GET_BACK, false},
        {"hip at 89", 1, K::SWING, 3, 0, 0, 0, 0, 89, 0, 0, K::SWING, false},
        {"hip past 89", 1, K::SWING, 3, 0, 0, 0, 0, 89.5f, 0, 0, K::GET_BACK, false},
        {"back and settled", 1, K::GET_BACK, 3, 0, 0, 0, -0.3f, 56.2f, 0, 0, K::DESCEND_BODY_SLOW, true},
        {"back, not settled", 1, K::GET_BACK, 3, 0, 0, 0, -0.7f, 56.2f, 0, 0, K::DESCEND_BODY_SLOW, false},
        {"back, roll on the wrong side", 1, K::GET_BACK, 3, 0, 0, 0, 0.3f, 56.2f, 0, 0, K::GET_BACK, false},
        {"back, left foot", -1, K::GET_BACK, 3, 0, 0, 0, 0.3f, 56.2f, 0, 0, K::DESCEND_BODY_SLOW, true},
        {"back, hip off", 1, K::GET_BACK, 3, 0, 0, 0, -0.3f, 56.6f, 0, 0, K::GET_BACK, false},
        {"slow descent, body moving", 1, K::DESCEND_BODY_SLOW, 3, 0, 0, 0, 0, 0, 0, 0.6f, K::DESCEND_BODY_SLOW, false},
        {"slow descent, settled", -2, K::DESCEND_BODY_SLOW, 3, 0, 0, 0.4f, 0, 0, 0, 0.4f, K::DESCEND_BODY_SLOW, true},
    };
    for (const Case& c : cases)
    {
        SkillRig<Kick> r;
        r.s.SetParam(c.k);
        r.s.mPhase = c.phase;
        // The member is spelled `mPhaseCountrer` in the skill; the test uses that name as it
        // stands.
        r.s.mPhaseCountrer = c.counter;
        r.SeenAngle(JID_LLEG_4, c.lknee);
        r.SeenAngle(JID_RLEG_4, c.rknee);
        r.SeenAngle(JID_LLEG_2, c.lroll);
        r.SeenAngle(JID_RLEG_2, c.rroll);
        r.SeenAngle(JID_RLEG_3, c.rhip);
        r.SeenAngle(JID_RLEG_5, c.rankle);
        r.Gyro(c.gyro, 0);
        r.Cycle();
        EXPECT_EQ(c.next, r.s.mPhase) << c.name;
        EXPECT_EQ(c.done, r.s.IsDone()) << c.name;
        // The counter goes up by one while the phase holds and restarts at 0 on any change of
        // phase.
        EXPECT_EQ(c.next == c.phase ? c.counter + 1 : 0, r.s.mPhaseCountrer) << c.name;
    }
}

TEST(Kick, PhasePoses)
{
    // each phase run for one cycle from its start, every joint sensed at
    // start; joints as computed, before the mirror
    struct Case
    {
        const char* name;
        int k;
        K::TPhase phase;
        JointID joint;
        float start, target, maxVel;
    } cases[] = {
        {"crouch, slow knee", 1, K::DESCEND_BODY, JID_LLEG_4, 0, -DESCEND_KNEE_ANGLE, 0.2f * 65.2445f},
        {"slow descent hip", 1, K::DESCEND_BODY_SLOW, JID_RLEG_3, 0, DESCEND_HIP_ANGLE, 39.5973f},
        {"lean roll", 1, K::LEAN, JID_LLEG_2, 0, -13, 100},
        {"lean yaw, left foot", -1, K::LEAN, JID_RLEG_6, 0, -13, 100},
        {"lean for turn knee", 2, K::LEANFORTURN, JID_RLEG_4, 0, -DESCEND_KNEE_ANGLE, 100},
        {"leg back: standing hip", 1, K::MOVE_BACK_LEG, JID_LLEG_3, 0, 9.5973015f, 100},
        {"leg back: standing knee", 1, K::MOVE_BACK_LEG, JID_LLEG_4, 0, -8.244499f, 100},
        {"leg back: standing ankle", 1, K::MOVE_BACK_LEG, JID_LLEG_5, 0, 20.647202f, 100},
        {"leg back: kicking hip", 1, K::MOVE_BACK_LEG, JID_RLEG_3, 0, 65, 100},
        {"leg back: kicking knee", 1, K::MOVE_BACK_LEG, JID_RLEG_4, -50, -110, 100},
        {"leg back: kicking ankle", 1, K::MOVE_BACK_LEG, JID_RLEG_5, 0, -45, 100},
        {"leg back: yaw", -1, K::MOVE_BACK_LEG, JID_LLEG_6, 0, -13, 100},
        {"leg back: arm roll", 1, K::MOVE_BACK_LEG, JID_LARM_2, 30, 0, 100},
        {"leg back: elbow", 1, K::MOVE_BACK_LEG, JID_RARM_4, 30, 0, 100},
        {"swing: standing roll", 1, K::SWING, JID_LLEG_2, 30, 0, 100},
        {"swing: kicking roll", 1, K::SWING, JID_RLEG_2, 0, -13, 100},
        {"swing: standing hip", 1, K::SWING, JID_LLEG_3, 0, 0.5973015f, 100},
        {"swing: standing knee", 1, K::SWING, JID_LLEG_4, 0, -25.2445f, 100},
        {"swing: standing ankle", 1, K::SWING, JID_LLEG_5, 0, 25.647202f, 100},
        {"swing: yaw", 1, K::SWING, JID_RLEG_6, 0, 13, 100},
        {"get back: kicking hip", 1, K::GET_BACK, JID_RLEG_3, -60, 56.0302f, 56.0302f},
        {"get back: kicking knee", 1, K::GET_BACK, JID_RLEG_4, 60, -103.83f, 103.83f},
        {"get back: kicking ankle", 1, K::GET_BACK, JID_RLEG_5, -60, 57.8003f, 57.8003f},
        {"get back: standing knee", 1, K::GET_BACK, JID_LLEG_4, 0, -DESCEND_KNEE_ANGLE, 100},
        {"get back: roll", 1, K::GET_BACK, JID_RLEG_2, 0, -13, 100},
        {"get back: yaw", 1, K::GET_BACK, JID_LLEG_6, 0, 13, 100},
        {"turn: roll", 2, K::TURN, JID_LLEG_2, 30, 0, 100},
        {"turn: knee", 2, K::TURN, JID_RLEG_4, 0, -69.2445f, 100},
        {"turn: ankle", 2, K::TURN, JID_LLEG_5, 0, 16.647202f, 100},
        {"turn: yaw", 2, K::TURN, JID_RLEG_6, 30, 0, 100},
        {"stance: hip yaw", 2, K::CHANGESTAND, JID_RLEG_1, -40, -45, 10},
        {"stance: roll", 2, K::CHANGESTAND, JID_RLEG_2, 15, 19.5f, 10},
        {"stance: roll, left foot", -2, K::CHANGESTAND, JID_LLEG_2, -15, -19.5f, 10},
        {"stance: standing hip", 2, K::CHANGESTAND, JID_LLEG_3, 35, DESCEND_HIP_ANGLE, 10},
        {"stance: kicking hip", 2, K::CHANGESTAND, JID_RLEG_3, 15, 19.597301f, 10},
        {"stance: standing knee", 2, K::CHANGESTAND, JID_LLEG_4, -60, -DESCEND_KNEE_ANGLE, 10},
        {"stance: kicking knee", 2, K::CHANGESTAND, JID_RLEG_4, -80, -85.2445f, 10},
        {"stance: standing ankle", 2, K::CHANGESTAND, JID_LLEG_5, 30, DESCEND_ANKLE_ANGLE, 10},
        {"stance: kicking ankle", 2, K::CHANGESTAND, JID_RLEG_5, 25, 28.647202f, 10},
        {"stance: yaw", 2, K::CHANGESTAND, JID_RLEG_6, -15, -19.5f, 10},
    };
    for (const Case& c : cases)
    {
        SkillRig<Kick> r;
        r.s.SetParam(c.k);
        r.AllAngles(c.start);
        r.s.mPhase = c.phase;
        r.s.StartCycle();
        r.s.Execute();
        // The phase must not change within the cycle, or the velocity checked would belong to the
        // next phase's pose.
        ASSERT_EQ(c.phase, r.s.mPhase) << c.name;
        EXPECT_NEAR(CalculateVelFn(c.start, c.target, c.maxVel), r.s.mJVel[c.joint], 1e-5f) << c.name;
    }
}

// `PlantFor` is called before each cycle for the phase the skill is in, so each phase finds its
// pose reached as soon as its counter allows.
TEST(Kick, WholeKicksAndDoneRule)
{
    struct Case
    {
        int k;
        Runs runs;  // the last run ends in the cycle that reports done
    } cases[] = {
        {1, {{K::LEAN, 22}, {K::MOVE_BACK_LEG, 17}, {K::SWING, 1}, {K::GET_BACK, 1}, {K::DESCEND_BODY_SLOW, 1}}},
        {-1, {{K::LEAN, 22}, {K::MOVE_BACK_LEG, 17}, {K::SWING, 1}, {K::GET_BACK, 1}, {K::DESCEND_BODY_SLOW, 1}}},
        {2, {{K::LEANFORTURN, 12}, {K::TURN, 22}, {K::CHANGESTAND, 12}, {K::DESCEND_BODY_SLOW, 1}}},
        {-2, {{K::LEANFORTURN, 12}, {K::TURN, 22}, {K::CHANGESTAND, 12}, {K::DESCEND_BODY_SLOW, 1}}},
    };
    for (const Case& c : cases)
    {
        SkillRig<Kick> r;
        r.s.SetParam(c.k);
        Runs runs;
        for (int i = 0; i < 200 && !r.s.IsDone(); ++i)
        {
            PlantFor(r, r.s.mPhase);
            r.Cycle();
            AddRun(runs, r.s.mPhase);
            ASSERT_TRUE(AllFinite(r.s.mJVel + 1, JOINT_NUM));
        }
        EXPECT_EQ(c.runs, runs) << c.k;

        // done, it rests crouching and keeps reporting done; the mirror stays
        r.AllAngles(0);
        for (int i = 0; i < 5; ++i) r.Cycle();
        EXPECT_EQ(K::DESCEND_BODY_SLOW, r.s.mPhase);
        EXPECT_TRUE(r.s.IsDone());
        EXPECT_NEAR(VelFromZero(DESCEND_HIP_ANGLE, DESCEND_HIP_ANGLE), r.s.mJVel[JID_LLEG_3], 1e-5f);
        // The mirror chosen by the parameter's sign is kept after done.
        EXPECT_EQ(c.k < 0, r.s.mUseMirror);
    }

    // the turn's ankle target drops in the cycle after the counter passes 15
    SkillRig<Kick> r;
    r.s.SetParam(2);
    r.s.mPhase = K::TURN;
    r.s.mPhaseCountrer = 15;
    r.Cycle();
    EXPECT_NEAR(VelFromZero(16.647202f, 100), r.s.mJVel[JID_RLEG_5], 1e-5f);
    r.Cycle();
    EXPECT_NEAR(VelFromZero(13.647202f, 100), r.s.mJVel[JID_RLEG_5], 1e-5f);
}

// A phase that never meets its condition is abandoned: the skill jumps to the slow descent and
// reports done.
TEST(Kick, PoseNeverReachedEndsTheKick)
{
    struct Case
    {
        const char* name;
        int k;
        K::TPhase from;   // phase before the stuck one (DESCEND_BODY: stuck from the start)
        K::TPhase stuck;
        int cyclesToDone;  // cycles from the first of the stuck phase
    } cases[] = {
        // the first phase after the parameter counts its first cycle as 1
        {"crouch never reached", 1, K::DESCEND_BODY, K::DESCEND_BODY, 152},
        {"side kick, never steady", -2, K::DESCEND_BODY, K::DESCEND_BODY, 152},
        {"hip never past 89", 1, K::MOVE_BACK_LEG, K::SWING, 153},
        {"never settles", -1, K::GET_BACK, K::DESCEND_BODY_SLOW, 153},
    };
    for (const Case& c : cases)
    {
        SkillRig<Kick> r;
        r.s.SetParam(c.k);
        if (c.from != K::DESCEND_BODY)
        {
            // Setting both the phase and the last phase, with the counter at 16, and then planting
            // that phase makes the first cycle step straight into the stuck phase.
            r.s.mPhase = r.s.mLastPhase = c.from;
            r.s.mPhaseCountrer = 16;
            PlantFor(r, c.from);
        }
        // A gyro of 2 keeps the later stuck phases from settling. The crouch cases keep a zero
        // gyro, so their never-reached knee angles alone hold them.
        r.Gyro(0, c.stuck == K::DESCEND_BODY ? 0 : 2);
        int cycles = 0;
        while (!r.s.IsDone() && cycles < 400)
        {
            r.Cycle();
            // Zeroing every angle after each cycle keeps any pose from being reached.
            r.AllAngles(0);
            ++cycles;
            if (!r.s.IsDone())
            {
                EXPECT_EQ(c.stuck, r.s.mPhase) << c.name;
            }
        }
        // The crouch ends in 152 cycles. The later phases take 153, one more, as they start from a
        // counter already reset by the transition.
        EXPECT_EQ(c.cyclesToDone, cycles) << c.name;
        // the cycle that reports done rests in the slow descent
        EXPECT_EQ(K::DESCEND_BODY_SLOW, r.s.mPhase) << c.name;
        EXPECT_NEAR(VelFromZero(DESCEND_HIP_ANGLE, DESCEND_HIP_ANGLE), r.s.mJVel[JID_LLEG_3], 1e-5f);
        r.Cycle();
        EXPECT_EQ(K::DESCEND_BODY_SLOW, r.s.mPhase) << c.name;
        EXPECT_TRUE(r.s.IsDone()) << c.name;
    }
}

TEST(Kick, StartValuesAndBadParameter)
{
    SkillRig<Kick> r;
    EXPECT_FALSE(r.s.mSideKickFlag);
    EXPECT_EQ(1, r.s.mLRFactor);
    EXPECT_EQ(0, r.s.mPhaseCountrer);
    EXPECT_EQ(K::DESCEND_BODY, r.s.mPhase);
    // Before any parameter, the skill is set up as a right-foot forward kick with the positive
    // lean.
    EXPECT_EQ(13, r.s.mLeanAngle);
    // executed before any parameter: a right-foot kick crouching
    r.Cycle();
    EXPECT_EQ(K::DESCEND_BODY, r.s.mPhase);
    EXPECT_EQ(1, r.s.mPhaseCountrer);

    // The side-kick parameter, a forced `TURN` phase and the done flag give state that the bad
    // parameters must leave alone.
    r.s.SetParam(-2);
    r.s.mPhase = K::TURN;
    r.s.mIsDone = true;
    LogCapture log(r.s);
    // A float, an empty value, a string and a long each log one `bad_any_cast` line; only an int
    // is taken.
    for (const boost::any& bad : {boost::any(1.0f), boost::any(), boost::any(std::string("1")), boost::any(2L)})
        r.s.SetParam(bad);
    EXPECT_EQ("ERROR:  (Kick) bad_any_cast!\nERROR:  (Kick) bad_any_cast!\nERROR:  (Kick) bad_any_cast!\n"
              "ERROR:  (Kick) bad_any_cast!\n",
              log.Text());
    EXPECT_EQ(-1, r.s.mLRFactor);
    EXPECT_TRUE(r.s.mSideKickFlag);
    EXPECT_EQ(K::TURN, r.s.mPhase);
    EXPECT_TRUE(r.s.IsDone());
}
