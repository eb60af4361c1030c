/*
 * Tests the Block skill through a SkillRig, where `s` is the skill under test and `Cycle` runs one
 * full cycle. `SetParam` takes a float offset and sets three things: the status (LAY, STAND or
 * STEP), the spread angle, and whether the mirror is used. From then on the phases advance on
 * their own, one cycle at a time, until `IsDone`. The pose checks call `StartCycle` and `Execute`
 * by hand, so `mJVel` holds each joint velocity as computed, before the mirror. Parameters of the
 * wrong type or with non-finite values log an error and leave the state as it was.
 */
#include "skill/block.h"
#include "tests/skill/skillrig.h"
#include "tests/support/logcapture.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
typedef Block B;
// Each entry pairs a phase with the number of consecutive cycles spent in it, as `AddRun` collects
// them.
typedef PhaseRuns<B::ePhase> Runs;
} // namespace

TEST(Block, StatusSideAndSequenceByOffset)
{
    // Standing only crouches, for 51 cycles; stepping and lying out both lift a leg for 5 cycles
    // first.
    const Runs stand = {{B::DESCEND_BODY, 51}};
    const Runs step = {{B::LIFT_LEG, 5}, {B::STEP_OUT, 52}};
    const Runs lay = {{B::LIFT_LEG, 5}, {B::LAY_OUT, 52}};
    struct Case
    {
        float d;
        B::eStatus status;
        float spread;  // mSpreadAngle, negated for the left side
        bool mirror;
        Runs runs;  // the last run ends in the cycle that reports done
    } cases[] = {
        {-1, B::LAY, 50, false, lay},
        {-0.36f, B::LAY, 50, false, lay},
        {-0.03f, B::STAND, 0, false, stand},
        {0, B::STAND, -0.0f, true, stand},  // zero counts as the left side
        {0.03f, B::STAND, -0.0f, true, stand},
        {0.2f, B::STEP, -23.578178f, true, step},
        {0.35f, B::STEP, -44.427004f, true, step},
        {0.36f, B::LAY, -50, true, lay},
        {1, B::LAY, -50, true, lay},
    };
    // A fresh rig per case, so no phase, counter or mirror carries over from the previous offset.
    for (const Case& c : cases)
    {
        SkillRig<Block> r;
        r.s.SetParam(c.d);
        EXPECT_EQ(c.status, r.s.mStatus) << c.d;
        EXPECT_NEAR(c.spread, r.s.mSpreadAngle, 1e-4f) << c.d;
        EXPECT_EQ(c.mirror, r.s.mUseMirror) << c.d;

        Runs runs;
        // The 100-cycle cap stops a skill that never reports done; its runs then fail the
        // comparison instead of hanging the test.
        for (int i = 0; i < 100 && !r.s.IsDone(); ++i)
        {
            r.Cycle();
            AddRun(runs, r.s.mPhase);
        }
        EXPECT_EQ(c.runs, runs) << c.d;
        // done, it keeps its pose and keeps reporting done
        r.Cycle();
        EXPECT_EQ(c.runs.back().first, r.s.mPhase);
        EXPECT_TRUE(r.s.IsDone());
    }
}

TEST(Block, PosesAndMirror)
{
    struct Case
    {
        float d;
        int cycle;
        JointID joint;  // as computed, before the mirror
        float target, maxVel;
        float start = 0;  // sensed angle of every joint
    } cases[] = {
        {-1, 6, JID_LLEG_2, 50, 100},
        {-1, 6, JID_RLEG_2, -50, 100},
        {-1, 6, JID_RLEG_5, -40, 100},
        {-1, 6, JID_LLEG_1, -90, 100},
        {1, 6, JID_LLEG_2, -50, 100},
        {0.2f, 6, JID_LLEG_2, -23.578178f, 100},
        {0.2f, 6, JID_LLEG_6, 23.578178f, 100},
        {0.2f, 6, JID_RLEG_4, 0, 32.62225f},
        {0.2f, 6, JID_RLEG_2, 23.578178f, 100},
        {0.2f, 6, JID_RLEG_6, -23.578178f, 100},
        {0.2f, 6, JID_LLEG_3, 0, 14.798651f, 30},
        {0.2f, 6, JID_LLEG_5, 0, 17.8236f, 30},
        {-1, 6, JID_LLEG_3, 50, 100},
        {-1, 6, JID_RLEG_4, 0, 100, 30},
        {-1, 6, JID_LLEG_5, 0, 100, 30},
        {-1, 6, JID_RLEG_6, 0, 100, 30},
        {-0.2f, 1, JID_RLEG_3, 56.0302f, 56.0302f},  // the lifted leg
        {-0.2f, 1, JID_LLEG_3, DESCEND_HIP_ANGLE, 100},
        {-0.2f, 1, JID_RLEG_4, -103.83f, 103.83f, 60},
        {-0.2f, 1, JID_RLEG_5, 57.8003f, 57.8003f, -60},
        {-0.2f, 1, JID_LLEG_4, -DESCEND_KNEE_ANGLE, 100},
        {-0.2f, 1, JID_LLEG_5, DESCEND_ANKLE_ANGLE, 100},
        {-0.2f, 1, JID_RLEG_2, 0, 100, 30},
        {-0.2f, 1, JID_LLEG_6, 0, 100, 30},
        {0.03f, 1, JID_LLEG_4, -DESCEND_KNEE_ANGLE, DESCEND_KNEE_ANGLE},
        {0.03f, 1, JID_RARM_4, 60, 100},
    };
    for (const Case& c : cases)
    {
        SkillRig<Block> r;
        r.AllAngles(c.start);
        r.s.SetParam(c.d);
        // The case's cycle is 1-based, so cycle-1 full cycles run first and the checked cycle runs
        // without `EndCycle`.
        for (int i = 1; i < c.cycle; ++i) r.Cycle();
        r.s.StartCycle();
        r.s.Execute();
        // Cases with a start of 30 and a target of 0 check the velocity toward 0 from a sensed
        // angle, which a start of 0 could not tell apart from no move.
        EXPECT_NEAR(CalculateVelFn(c.start, c.target, c.maxVel), r.s.mJVel[c.joint], 1e-4f) << c.d << " " << c.joint;
    }

    // lying out throws the arms up at a fixed velocity; a left block sends
    // the right-side leg velocities to the left leg
    SkillRig<Block> r;
    r.AllAngles(0);
    r.s.SetParam(1.0f);
    std::string cmd;
    // Cycle 6 is the first `LAY_OUT` cycle, after 5 `LIFT_LEG` cycles; `cmd` is the command text
    // that cycle sends.
    for (int i = 0; i < 6; ++i) cmd = r.Cycle();
    EXPECT_EQ(B::LAY_OUT, r.s.mPhase);
    EXPECT_NE(std::string::npos, cmd.find("(lae1 100)(rae1 100)")) << cmd;
    EXPECT_NE(std::string::npos, cmd.find("(lle5 -6.981)(rle5 0)")) << cmd;
}

TEST(Block, StartValuesAndBadParameters)
{
    SkillRig<Block> r;
    EXPECT_EQ(B::STAND, r.s.mStatus);
    EXPECT_EQ(0, r.s.mPhaseCounter);
    EXPECT_EQ(B::DESCEND_BODY, r.s.mPhase);
    // The start spread of 45 matches none of the table's values, so the checks after `SetParam`
    // show whether it was replaced.
    EXPECT_EQ(45, r.s.mSpreadAngle);

    // A valid offset and one cycle put the skill in `LIFT_LEG` with known status, side and spread
    // before the bad parameters arrive.
    r.s.SetParam(-0.2f);
    r.Cycle();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    LogCapture log(r.s);
    std::string expected;
    // An int, a double, an empty value, NaN and both infinities each log the same `bad_any_cast`
    // line, so non-finite floats are rejected like wrong types.
    for (const boost::any& bad : {boost::any(1), boost::any(1.0), boost::any(), boost::any(nan), boost::any(inf),
                                  boost::any(-inf)})
    {
        r.s.SetParam(bad);
        expected += "ERROR:  (Block) bad_any_cast!\n";
    }
    EXPECT_EQ(expected, log.Text());
    EXPECT_EQ(B::STEP, r.s.mStatus);
    EXPECT_FALSE(r.s.mUseMirror);
    EXPECT_NEAR(23.578178f, r.s.mSpreadAngle, 1e-4f);
    EXPECT_EQ(B::LIFT_LEG, r.s.mPhase);
    for (int i = 0; i < 10; ++i)
    {
        r.Cycle();
        // The joint velocities are checked from index 1 on, `JOINT_NUM` of them.
        ASSERT_TRUE(AllFinite(r.s.mJVel + 1, JOINT_NUM));
    }
}
