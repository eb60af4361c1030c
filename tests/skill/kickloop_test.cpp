// The kick challenge's think step in a kinematic loop: each cycle's joint
// commands are integrated into the next perception's joint readings the way
// the server moves its joints (no physics).
#include "agent/behavior.h"
#include "agent/worldmodel.h"
#include "skill/kick.h"
#include "tests/agent/behavior_testenv.h"
#include "tests/skill/kinematicrobot.h"
#include "tests/skill/skillrig.h"
#include "tests/support/capture.h"
#include "tests/support/testdata.h"

#include <gtest/gtest.h>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace
{
using orvextest::KinematicRobot;

struct KickOutcome
{
    bool commandsOk = true;
    int takenUp = -1;  // cycle in which the challenge took the kick up
    int done = -1;     // cycle in which it reported done
    PhaseRuns<Kick::TPhase> runs;
    bool settledAtDone = false;
    // the real legs' highest hip pitch from the swing on, degrees
    float maxLeftHip = -1000, maxRightHip = -1000;
    // the real legs' hip roll at the end of the lean (the change of stance
    // in a side kick)
    float leanLeftRoll = 0, leanRightRoll = 0;
    int maxPushing = 0;
    std::string pushingJoint;
};

// The kick challenge from the recorded start of play: before kick-off it
// beams and holds every joint, in play-on it asks for the right-foot kick. Any other kick
// is switched to right after the take-up, whose first pose (the crouch of
// every kick) the switch does not change.
KickOutcome RunKickChallenge(int k)
{
    KickOutcome r;
    BehaviorAgent a;
    const boost::shared_ptr<Behavior> bh = a.bh;
    const boost::shared_ptr<WorldModel> wm = a.wm;
    const boost::shared_ptr<Kick> kick = a.kick;
    if (!bh || !wm || !kick) return r;
    bh->mChallengeType = Behavior::eKICK;
    a.Quiet();
    orvextest::Capture quiet;

    const std::vector<std::string> recorded = ReadTestDataLines("perception-playon-start.txt");
    KinematicRobot robot;
    // from the first message with foot forces (none before it would count as
    // a fall); past the recording its play-on cycles repeat
    for (int i = 0; i < 400 && r.done < 0; ++i)
    {
        const std::string& rec = recorded[i < 194 ? 6 + i : 100 + (i - 194) % 100];
        const std::string cmds = bh->Think(robot.Perception(rec, 4.12 + 0.02 * i));
        if (!robot.Apply(cmds))
        {
            r.commandsOk = false;
            break;
        }
        if (bh->mAction != kick) continue;
        if (r.takenUp < 0)
        {
            r.takenUp = i;
            if (k != 1) kick->SetParam(k);
        }
        const Kick::TPhase leaning = k == 2 || k == -2 ? Kick::CHANGESTAND : Kick::LEAN;
        if (!r.runs.empty() && r.runs.back().first == leaning && kick->mPhase != leaning)
        {
            r.leanLeftRoll = wm->GetHingeJointSense(JID_LLEG_2).angle;
            r.leanRightRoll = wm->GetHingeJointSense(JID_RLEG_2).angle;
        }
        AddRun(r.runs, kick->mPhase);
        if (kick->mPhase == Kick::SWING || kick->mPhase == Kick::GET_BACK)
        {
            r.maxLeftHip = std::fmax(r.maxLeftHip, wm->GetHingeJointSense(JID_LLEG_3).angle);
            r.maxRightHip = std::fmax(r.maxRightHip, wm->GetHingeJointSense(JID_RLEG_3).angle);
        }
        if (kick->IsDone())
        {
            r.done = i;
            r.settledAtDone = std::fabs(wm->GetHingeJointSense(JID_LLEG_2).angle) < 0.5f &&
                              std::fabs(wm->GetHingeJointSense(JID_RLEG_2).angle) < 0.5f && wm->IsBodySteady(0.5f);
        }
    }
    r.maxPushing = robot.MaxCyclesPushing();
    r.pushingJoint = robot.MaxPushingJoint();
    return r;
}

struct PhaseSpan
{
    Kick::TPhase phase;
    int min, max;  // cycles
};
} // namespace

// Nominal cycles: the crouch from standing about 42 (a fifth of the error
// a cycle, at most 0.2 of the crouch angle per tenth of a second, to within
// 0.1 degree), the lean 22, the leg drawn back 17, the swing about 4 at the
// joints' top speed, the way back about 20 and the slow crouch about 17.
TEST(KickLoop, KickChallengeRunsEveryPhaseToItsEnd)
{
    const PhaseSpan normal[] = {
        {Kick::DESCEND_BODY, 38, 50}, {Kick::LEAN, 22, 22},    {Kick::MOVE_BACK_LEG, 17, 20},
        {Kick::SWING, 3, 6},          {Kick::GET_BACK, 15, 30}, {Kick::DESCEND_BODY_SLOW, 10, 25},
    };
    const PhaseSpan side[] = {
        {Kick::DESCEND_BODY, 38, 50}, {Kick::LEANFORTURN, 12, 12},       {Kick::TURN, 22, 22},
        {Kick::CHANGESTAND, 12, 12},  {Kick::DESCEND_BODY_SLOW, 10, 25},
    };
    struct Case
    {
        int k;
        const char* what;
        bool sideKick;
    } cases[] = {
        {1, "right foot", false},
        {-1, "left foot", false},
        {2, "side kick, right foot", true},
        {-2, "side kick, left foot", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const KickOutcome r = RunKickChallenge(c.k);
        ASSERT_TRUE(r.commandsOk);
        // taken up in the first play-on cycle
        EXPECT_EQ(49, r.takenUp);
        ASSERT_GT(r.done, 0) << "never done";
        EXPECT_TRUE(r.settledAtDone);

        const PhaseSpan* spans = c.sideKick ? side : normal;
        const size_t n = c.sideKick ? sizeof side / sizeof side[0] : sizeof normal / sizeof normal[0];
        ASSERT_EQ(n, r.runs.size());
        for (size_t p = 0; p < n; ++p)
        {
            SCOPED_TRACE(p);
            EXPECT_EQ(spans[p].phase, r.runs[p].first);
            EXPECT_GE(r.runs[p].second, spans[p].min);
            EXPECT_LE(r.runs[p].second, spans[p].max);
            EXPECT_LT(r.runs[p].second, int{Kick::MAX_PHASE_CYCLES});
        }
        EXPECT_LE(r.maxPushing, 3) << r.pushingJoint;

        // the legs roll toward the kicking side in the lean (the torso over
        // the standing leg), the other way by half as much again in a side
        // kick's change of stance (whose 12 cycles at most 10 degrees a
        // tenth of a second do not quite get there)
        const float lean = c.k > 0 ? Kick::KICK_LEAN_ANGLE : -Kick::KICK_LEAN_ANGLE;
        const float roll = c.sideKick ? 1.5f * lean : -lean;
        EXPECT_NEAR(roll, r.leanLeftRoll, c.sideKick ? 2.5f : 0.5f);
        EXPECT_NEAR(roll, r.leanRightRoll, c.sideKick ? 2.5f : 0.5f);
        if (c.sideKick) continue;
        // the kicking leg is the one on the kick's side: its hip passes 89
        // degrees, the standing leg's stays in the crouch
        const float kickHip = c.k > 0 ? r.maxRightHip : r.maxLeftHip;
        const float standHip = c.k > 0 ? r.maxLeftHip : r.maxRightHip;
        EXPECT_GT(kickHip, 89);
        EXPECT_LT(standHip, 45);
    }
}

// Every pose met with the joints at their stops: none asks for an angle
// beyond a stop. The swing is left out: its fixed speeds drive the kicking
// leg toward its stops for the few cycles the swing lasts.
TEST(KickLoop, NoPoseAsksBeyondAStop)
{
    const Kick::TPhase normal[] = {Kick::DESCEND_BODY, Kick::LEAN, Kick::MOVE_BACK_LEG, Kick::GET_BACK,
                                   Kick::DESCEND_BODY_SLOW};
    const Kick::TPhase side[] = {Kick::DESCEND_BODY, Kick::LEANFORTURN, Kick::TURN, Kick::CHANGESTAND,
                                 Kick::DESCEND_BODY_SLOW};
    for (int k : {1, -1, 2, -2})
        for (bool upper : {true, false})
            for (Kick::TPhase p : k == 1 || k == -1 ? normal : side)
            {
                SCOPED_TRACE("k " + std::to_string(k) + (upper ? ", upper stops, phase " : ", lower stops, phase ") +
                             std::to_string(p));
                SkillRig<Kick> r;
                r.wm->SetupJointIDMap();
                r.s.SetParam(k);
                r.s.mPhase = p;
                const std::vector<std::string> beyond =
                    orvextest::PushingAtStops(*r.wm, upper, [&] { return r.Cycle(); });
                // no pose test passes at the stops: the phase's own pose was met
                EXPECT_EQ(p, r.s.mPhase);
                std::string list;
                for (const std::string& b : beyond) list += b + " ";
                EXPECT_TRUE(beyond.empty()) << list;
            }
}
