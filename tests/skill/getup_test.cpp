#include "skill/getup.h"
#include "tests/skill/skillrig.h"

#include <gtest/gtest.h>

namespace
{
typedef GetUp G;
typedef PhaseRuns<G::ePhase> Runs;

// Runs a fresh get-up until it reports done (at most limit cycles); the
// phases it went through, the last run being the cycles up to done.
Runs RunToDone(SkillRig<GetUp>& r, int limit = 400)
{
    Runs runs;
    r.s.SetParam(boost::any());
    for (int i = 0; i < limit && !r.s.IsDone(); ++i)
    {
        r.Cycle();
        AddRun(runs, r.s.mPhase);
    }
    return runs;
}

std::string Describe(const Runs& runs)
{
    std::string s;
    for (const auto& p : runs) s += std::to_string(p.first) + "x" + std::to_string(p.second) + " ";
    return s;
}
} // namespace

TEST(GetUp, SequenceChosenFromTheTorsoTilt)
{
    const Runs back = {{G::SEAT, 25}, {G::GETUP_AB, 13}, {G::GETUP_BB, 23}, {G::GETUP_CB, 43}};
    Runs side = {{G::GETUP_SIDE, 24}};
    side.insert(side.end(), back.begin(), back.end());
    const Runs front = {{G::GETUP_AF, 40}, {G::GETUP_BF, 17}, {G::GETUP_CF, 43}};
    const Runs unclear = {{G::LAY_DOWN, 24}, {G::SEATM, 40}, {G::GETUP_AM, 45}, {G::GETUP_BM, 6}, {G::GETUP_CM, 43}};
    struct Case
    {
        const char* name;
        float rx, ry;
        eFallDir fallDir;  // the case as classified in the first cycle
        Runs runs;
        int total;
    } cases[] = {
        {"face down", -90, 0, FALL_FRONT, front, 100},
        {"front test first", -15, 20, FALL_FRONT, front, 100},
        {"on its back", 90, 0, FALL_BACK, back, 104},
        {"left side", 0, -60, FALL_LEFT, side, 128},
        {"right side", 0, 60, FALL_RIGHT, side, 128},
        {"upright: unclear", 0, 0, MISTAKE, unclear, 158},
        {"bounds are strict", 5, -10, MISTAKE, unclear, 158},
    };
    for (const Case& c : cases)
    {
        SkillRig<GetUp> r;
        r.Tilt(c.rx, c.ry);
        r.s.SetParam(boost::any());
        r.Cycle();
        EXPECT_EQ(c.fallDir, r.s.mFallDir) << c.name;

        const Runs runs = RunToDone(r);
        EXPECT_EQ(Describe(c.runs), Describe(runs)) << c.name;
        int total = 0;
        for (const auto& p : runs) total += p.second;
        EXPECT_EQ(c.total, total) << c.name;
        EXPECT_TRUE(r.s.IsDone()) << c.name;
    }
}

TEST(GetUp, KeyPosesAndArmHelp)
{
    struct Case
    {
        const char* name;
        float rx, ry;
        int cycle;  // 1-based cycle of the get-up
        JointID joint;
        float target, maxVel;
        float start = 0;  // sensed angle of every joint
    } cases[] = {
        // front: arms tucked in cycles 2 to 20 (counter 1 to 19), otherwise -15
        {"front, first cycle", -90, 0, 1, JID_LARM_1, -15, 100},
        {"front, arm help", -90, 0, 2, JID_LARM_2, 95, 100},
        {"front, arm help, shoulder slow", -90, 0, 20, JID_RARM_1, 0, 20},
        {"front, arm help over", -90, 0, 21, JID_RARM_4, 0, 100},
        {"front, legs of the first pose", -90, 0, 5, JID_RLEG_6, 45, 100},
        {"front, second pose", -90, 0, 41, JID_LLEG_3, B_LEG_3, 8},
        {"front, crouch from the second pose", -90, 0, 58, JID_LLEG_5, DESCEND_ANKLE_ANGLE, 1.90056f},
        {"front, crouch knee", -90, 0, 58, JID_RLEG_4, -DESCEND_KNEE_ANGLE, 5.339101f},
        {"front, first pose roll", -90, 0, 5, JID_RLEG_2, -26.4f, 100},
        {"front, second pose roll", -90, 0, 41, JID_RLEG_2, -B_LEG_2, 8},
        {"front, second pose yaw", -90, 0, 41, JID_LLEG_6, -B_LEG_6, 8},
        {"front, crouch yaw", -90, 0, 58, JID_RLEG_6, 0, 8.394f, 30},
        {"front, crouch roll", -90, 0, 58, JID_LLEG_2, 0, 5.636f, 30},
        {"left side: right leg helps", 0, -60, 1, JID_RLEG_4, -30, 100},
        {"left side: arms", 0, -60, 1, JID_LARM_2, 95, 100},
        {"right side: left leg helps", 0, 60, 1, JID_LLEG_3, -20, 100},
        {"right side: arms", 0, 60, 1, JID_LARM_2, 90, 100},
        {"back: seat", 90, 0, 1, JID_LARM_1, -90, 100},
        {"back: second pose hip", 90, 0, 26, JID_RLEG_3, 100, 70},
        {"back: third pose roll", 90, 0, 39, JID_RLEG_2, -20, 23},
        {"back: crouch", 90, 0, 62, JID_LARM_1, -20, 10},
        {"back: second pose yaw", 90, 0, 26, JID_LLEG_6, -20, 100},
        {"back: third pose yaw", 90, 0, 39, JID_RLEG_6, 10, 23},
        {"back: third pose knee", 90, 0, 39, JID_LLEG_4, -120, 23},
        {"back: crouch roll", 90, 0, 62, JID_LLEG_2, 0, 9, 30},
        {"back: crouch yaw", 90, 0, 62, JID_RLEG_6, 0, 10, 30},
        {"back: crouch hip", 90, 0, 62, JID_LLEG_3, DESCEND_HIP_ANGLE, 8},
        {"unclear: lay-down arms", 0, 0, 1, JID_RARM_1, -70, 100},
        {"unclear: lay-down legs", 0, 0, 1, JID_LLEG_4, 0, 100},
        {"unclear: seat", 0, 0, 25, JID_LARM_1, 90, 16},
        {"unclear: seat roll", 0, 0, 25, JID_RLEG_2, -45, 17},
        {"unclear: first pose arms", 0, 0, 65, JID_LARM_1, -20, 10},
        {"unclear: first pose legs", 0, 0, 65, JID_LLEG_1, -57, 100},
        {"unclear: first pose roll", 0, 0, 65, JID_LLEG_2, 26.4f, 100},
        {"unclear: seat yaw", 0, 0, 25, JID_LLEG_6, 0, 17, 30},
        {"unclear: seat hip", 0, 0, 25, JID_RLEG_3, 60, 100},
        {"unclear: second pose", 0, 0, 110, JID_RLEG_6, B_LEG_6, 8},
        {"unclear: crouch", 0, 0, 116, JID_LARM_1, -30, 100},
    };
    for (const Case& c : cases)
    {
        SkillRig<GetUp> r;
        r.Tilt(c.rx, c.ry);
        r.AllAngles(c.start);
        r.s.SetParam(boost::any());
        for (int i = 0; i < c.cycle; ++i) r.Cycle();
        EXPECT_NEAR(CalculateVelFn(c.start, c.target, c.maxVel), r.s.mJVel[c.joint], 1e-5f) << c.name;
    }

    // the head moves only in the final phases
    SkillRig<GetUp> r;
    r.Tilt(-90, 0);
    r.s.SetParam(boost::any());
    for (int i = 0; i < 57; ++i)
    {
        r.Cycle();
        EXPECT_EQ(0, r.s.mJVel[JID_HEAD_1]) << i;
        EXPECT_EQ(0, r.s.mJVel[JID_HEAD_2]) << i;
    }
    r.Cycle();
    EXPECT_EQ(G::GETUP_CF, r.s.mPhase);
    EXPECT_NE(0, r.s.mJVel[JID_HEAD_2]);  // scans for the ball
}

TEST(GetUp, RestartsAndDone)
{
    // a final phase executed after done restarts the unclear sequence in
    // its 53rd cycle; the skill keeps reporting done until taken up again
    SkillRig<GetUp> r;
    r.Tilt(-90, 0);
    RunToDone(r);
    EXPECT_EQ(42, r.s.mPhaseCounter);
    for (int i = 0; i < 9; ++i) r.Cycle();
    EXPECT_EQ(G::GETUP_CF, r.s.mPhase);
    r.Cycle();
    EXPECT_EQ(G::LAY_DOWN, r.s.mPhase);
    EXPECT_EQ(MISTAKE, r.s.mFallDir);
    EXPECT_EQ(1, r.s.mPhaseCounter);  // the restarted phase counts from 1
    EXPECT_TRUE(r.s.IsDone());
    Runs runs;
    AddRun(runs, r.s.mPhase);
    while (runs.size() < 2)
    {
        r.Cycle();
        AddRun(runs, r.s.mPhase);
    }
    EXPECT_EQ(23, runs[0].second);  // one cycle short of a fresh lay-down
    EXPECT_EQ(G::SEATM, runs[1].first);

    // taken up again: the case is determined afresh
    r.Tilt(90, 0);
    r.s.SetParam(boost::any());
    EXPECT_FALSE(r.s.IsDone());
    r.Cycle();
    EXPECT_EQ(FALL_BACK, r.s.mFallDir);
    EXPECT_EQ(G::SEAT, r.s.mPhase);
}

TEST(GetUp, StandCheckRestartsTheUnclearSequence)
{
    struct Case
    {
        const char* name;
        int lowForceCycle;  // cycle of the final phase whose stand check fails (0: none)
        bool doneBefore;    // done already reported when it fails
    } cases[] = {
        {"first cycle", 1, false},
        // the cycle that would report done: it restarts instead and is not done
        {"43rd cycle", 43, false},
        {"after done", 45, true},
    };
    for (const Case& c : cases)
    {
        SkillRig<GetUp> r;
        r.s.SetParam(boost::any());
        while (r.s.mPhase != G::GETUP_CM) r.Cycle();  // first cycle of the final phase ran
        for (int k = 2; k < c.lowForceCycle; ++k) r.Cycle();
        if (c.lowForceCycle > 1)
        {
            ASSERT_EQ(G::GETUP_CM, r.s.mPhase) << c.name;
            r.FootForce(0);
            r.Cycle();
        }
        else
        {
            // the cycle of entry: rerun the entry with no force on the feet
            SkillRig<GetUp> q;
            q.s.SetParam(boost::any());
            for (int i = 0; i < 115; ++i) q.Cycle();
            ASSERT_EQ(G::GETUP_BM, q.s.mPhase);
            q.FootForce(0);
            q.Cycle();
            EXPECT_EQ(G::LAY_DOWN, q.s.mPhase) << c.name;
            EXPECT_EQ(0, q.s.mPhaseCounter);
            EXPECT_EQ(0, q.s.mJVel[JID_LLEG_3]);  // no pose in that cycle
            q.FootForce(20);
            q.Cycle();
            EXPECT_EQ(G::LAY_DOWN, q.s.mPhase);
            EXPECT_EQ(1, q.s.mPhaseCounter);
            continue;
        }
        EXPECT_EQ(G::LAY_DOWN, r.s.mPhase) << c.name;
        EXPECT_EQ(MISTAKE, r.s.mFallDir);
        EXPECT_EQ(c.doneBefore, r.s.IsDone()) << c.name;
        r.FootForce(20);
        r.Cycle();
        EXPECT_EQ(G::LAY_DOWN, r.s.mPhase);
        EXPECT_EQ(c.doneBefore, r.s.IsDone()) << c.name;
    }

    // a stand check with just enough force passes: 10 readings summing to 5
    SkillRig<GetUp> r;
    r.s.SetParam(boost::any());
    while (r.s.mPhase != G::GETUP_CM) r.Cycle();
    r.FootForce(0.25f);
    r.Cycle();
    EXPECT_EQ(G::GETUP_CM, r.s.mPhase);
}

TEST(GetUp, CommandsStayFinite)
{
    SkillRig<GetUp> r;
    r.Tilt(0, -60);
    r.s.SetParam(boost::any());
    for (int i = 0; i < 200; ++i)
    {
        r.Cycle();
        ASSERT_TRUE(AllFinite(r.s.mJVel + 1, JOINT_NUM)) << i;
    }
}
