// The get-up in the think step's kinematic loop: each cycle's joint commands
// are integrated into the next perception's joint readings the way the
// server moves its joints (no physics), the robot lying as the test sets it.
#include "agent/behavior.h"
#include "agent/worldmodel.h"
#include "skill/getup.h"
#include "tests/agent/behavior_testenv.h"
#include "tests/skill/kinematicrobot.h"
#include "tests/skill/skillrig.h"
#include "tests/support/capture.h"
#include "tests/support/testdata.h"

#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace
{
using orvextest::KinematicRobot;

// The message without its items that start with head, e.g. "(See ".
std::string WithoutItems(std::string msg, const std::string& head)
{
    for (size_t at = msg.find(head); at != std::string::npos; at = msg.find(head, at))
    {
        size_t end = at;
        for (int depth = 0; end < msg.size(); ++end)
        {
            if (msg[end] == '(') ++depth;
            if (msg[end] == ')' && --depth == 0) break;
        }
        msg.erase(at, end + 1 - at);
    }
    return msg;
}

struct GetUpOutcome
{
    bool commandsOk = true;
    int takenUp = -1;  // cycle in which the think step took the get-up up
    int done = -1;     // cycle in which it reported done
    eFallDir picked = NO_FALL;
    PhaseRuns<GetUp::ePhase> runs;
    int maxPushing = 0;
    std::string pushingJoint;
};

// The kick challenge in play-on with the robot lying: the recorded
// messages without vision (the torso estimate stays where the test puts
// it, rotated about x by rx and then about y by ry, degrees) and without
// foot force, so the think step takes the get-up up. With feetBack the
// feet feel the ground again once the unclear sequence's second front pose
// runs, for its stand check.
GetUpOutcome RunGetUp(float rx, float ry, bool feetBack)
{
    GetUpOutcome r;
    BehaviorAgent a;
    const boost::shared_ptr<Behavior> bh = a.bh;
    const boost::shared_ptr<WorldModel> wm = a.wm;
    const boost::shared_ptr<GetUp> getup = a.getup;
    if (!bh || !wm || !getup) return r;
    bh->mChallengeType = Behavior::eKICK;
    a.Quiet();
    orvextest::Capture quiet;

    const std::vector<std::string> recorded = ReadTestDataLines("perception-playon-start.txt");
    KinematicRobot robot;
    bool feet = false;
    // the play-on part of the recording, repeated
    for (int i = 0; i < 400 && r.done < 0; ++i)
    {
        std::string rec = WithoutItems(recorded[55 + i % 145], "(See ");
        if (!feet) rec = WithoutItems(rec, "(FRP ");
        const std::string cmds = bh->Think(robot.Perception(rec, 5.22 + 0.02 * i));
        if (i == 0) TiltTorso(*wm, rx, ry);
        if (!robot.Apply(cmds))
        {
            r.commandsOk = false;
            break;
        }
        if (bh->mAction != getup) continue;
        if (r.takenUp < 0)
        {
            r.takenUp = i;
            r.picked = getup->mFallDir;
        }
        AddRun(r.runs, getup->mPhase);
        if (feetBack && getup->mPhase == GetUp::GETUP_BM) feet = true;
        if (getup->IsDone()) r.done = i;
    }
    r.maxPushing = robot.MaxCyclesPushing();
    r.pushingJoint = robot.MaxPushingJoint();
    return r;
}
} // namespace

TEST(GetUpLoop, EveryCaseRunsItsSequenceToDone)
{
    using P = GetUp::ePhase;
    const PhaseRuns<P> back = {{GetUp::SEAT, 25}, {GetUp::GETUP_AB, 13}, {GetUp::GETUP_BB, 23}, {GetUp::GETUP_CB, 43}};
    PhaseRuns<P> side = back;
    side.insert(side.begin(), {GetUp::GETUP_SIDE, 24});
    struct Case
    {
        const char* what;
        float rx, ry;
        eFallDir picked;
        PhaseRuns<P> runs;  // a final phase reports done in its 43rd cycle
    } cases[] = {
        {"front", -80, 0, FALL_FRONT, {{GetUp::GETUP_AF, 40}, {GetUp::GETUP_BF, 17}, {GetUp::GETUP_CF, 43}}},
        {"back", 80, 0, FALL_BACK, back},
        {"left side", 0, -80, FALL_LEFT, side},
        {"right side", 0, 80, FALL_RIGHT, side},
        {"unclear", 0, 0, NO_FALL,
         {{GetUp::LAY_DOWN, 24}, {GetUp::SEATM, 40}, {GetUp::GETUP_AM, 45}, {GetUp::GETUP_BM, 6}, {GetUp::GETUP_CM, 43}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const GetUpOutcome r = RunGetUp(c.rx, c.ry, c.picked == NO_FALL);
        ASSERT_TRUE(r.commandsOk);
        // taken up once the foot-force history has run down
        EXPECT_GT(r.takenUp, 0);
        EXPECT_LT(r.takenUp, 5);
        // the unclear case is played as such
        EXPECT_EQ(c.picked == NO_FALL ? MISTAKE : c.picked, r.picked);
        EXPECT_GT(r.done, 0) << "never done";
        EXPECT_EQ(c.runs, r.runs);
        EXPECT_LE(r.maxPushing, 3) << r.pushingJoint;
    }
}

// Every pose of every case met with the joints at their stops: none asks
// for an angle beyond a stop (several ask for one on it, which the loop
// above approaches from inside).
TEST(GetUpLoop, NoPoseAsksBeyondAStop)
{
    const struct
    {
        const char* what;
        float rx, ry;
    } cases[] = {{"front", -80, 0}, {"back", 80, 0}, {"left side", 0, -80}, {"right side", 0, 80}, {"unclear", 0, 0}};
    for (const auto& c : cases)
        for (bool upper : {true, false})
        {
            SCOPED_TRACE(std::string(c.what) + (upper ? ", upper stops" : ", lower stops"));
            SkillRig<GetUp> r;
            r.wm->SetupJointIDMap();
            r.Tilt(c.rx, c.ry);
            r.s.SetParam(0);
            std::set<std::string> beyond;  // "phase joint"
            for (int i = 0; i < 300 && !r.s.IsDone(); ++i)
                for (const std::string& j : orvextest::PushingAtStops(*r.wm, upper, [&] { return r.Cycle(); }))
                    beyond.insert(std::to_string(r.s.mPhase) + " " + j);
            EXPECT_TRUE(r.s.IsDone());
            std::string list;
            for (const std::string& b : beyond) list += b + "; ";
            EXPECT_TRUE(beyond.empty()) << list;
        }
}
