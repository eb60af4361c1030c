/*
 * Tests the agent's behaviour layer through the BehaviorAgent harness, whose Step runs one cycle
 * and returns the command string sent. The cases cover say and beam message formatting, the lone
 * init message of the first step, skill switching (falls start the get-up, and a requested skill
 * waits for the running one to finish), formation beams with their walk targets, and the script
 * command procedures. Each test builds its own agent, except the formation table, which reuses one
 * and resets the fields it checks before each case.
 */
#include "tests/agent/behavior_testenv.h"
#include "tests/support/jointcommands.h"
#include "utils/define.h"

#include <gtest/gtest.h>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST(TeamMessage, Fields)
{
    // Each case gives the ball and team-mate positions and the say cycle, with the exact message
    // expected. Non-finite input gives an empty string.
    struct Case
    {
        salt::Vector3f ball, mate;
        long saycycle;
        const char* msg;
    } cases[] = {
        {{2.5f, -1.25f, 0}, {-9, 0, 0}, 0, "(say k,2,-0.45,596,1)"},
        {{0, 0, 0}, {-9, 0, 0}, 0, "(say k,-0.5,0.8,596,1)"},  // q = 0 is not positive
        {{0.999f, 3.337f, 0}, {-30, -30, -1}, 10, "(say k,0.49,2.53,-6834,2)"},  // off-field code stays
        {{-4.321f, 0.004f, 0}, {10.5f, 7, 0}, 17, "(say k,-4.82,0.8,7491,9)"},
        {{0, 0, 0}, {1e30f, 0, 0}, 9, "(say k,-0.5,0.8,70000036,1)"},  // cell numbers limited to 1e6
        {{kNaN, 0, 0}, {-9, 0, 0}, 0, ""},
        {{0, 0, 0}, {0, std::numeric_limits<float>::infinity(), 0}, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.msg, FormatSayMessage(c.ball, c.mate, c.saycycle)) << c.msg;

    // In every case shown, the written angle is 0 whatever the third argument is, and trailing
    // zeros are dropped.
    EXPECT_EQ("(beam -9 0 0)", FormatBeamMessage(-9, 0, -90));
    EXPECT_EQ("(beam -0.15 0.055 0)", FormatBeamMessage(-0.15f, 0.055f, -90));
    EXPECT_EQ("(beam -1.8 2.5 0)", FormatBeamMessage(-1.8f, 2.5f, -90));
}

TEST(ThinkStep, FirstStepIsTheInitMessageAlone)
{
    // For every challenge type, the first step sends only the init message: no think step runs and
    // no skill is chosen.
    for (Behavior::EChallengeType t : {Behavior::eNONE, Behavior::eWALK, Behavior::eKICK, Behavior::eVERSUS})
    {
        BehaviorAgent a;
        a.bh->mChallengeType = t;
        EXPECT_EQ("(init (unum 0)(teamname Orvex))", a.Step(1, "BeforeKickOff")) << t;
        EXPECT_EQ(std::string::npos, a.out.find("(Think)"));
        EXPECT_FALSE(a.bh->mAction);
    }
}

TEST(ThinkStep, NoSkillHoldsEveryJointAndPlayerOneSendsTheTeamMessage)
{
    // Player 1 appends the team message for team-mate 0; player 2 sends only the hold commands.
    for (int unum : {1, 2})
    {
        BehaviorAgent a;
        a.bh->mChallengeType = Behavior::eNONE;
        // The first step is the init alone, so the second one is the first think step.
        a.Step(unum);
        std::string expected = kHoldCommands + (unum == 1 ? a.Say(0) : "");
        EXPECT_EQ(expected, a.Step(unum)) << unum;
        EXPECT_NE(std::string::npos, a.out.find("(Think) Unknown challenge type!\n"));
        EXPECT_NE(std::string::npos, a.log.str().find("(Behavior) ERROR:  not found\n"));
        EXPECT_EQ(0, a.bh->saycycle);
        EXPECT_FALSE(a.bh->mAction);
    }
}

TEST(ThinkStep, TeamMessageRotation)
{
    BehaviorAgent a;
    a.bh->mChallengeType = Behavior::eNONE;
    a.Step();
    // steps 2 to 11 carry team-mate 1, 12 to 21 team-mate 2, 22 team-mate 3
    for (int step = 2; step <= 22; ++step)
    {
        std::string r = a.Step();
        long expectedMate = step <= 11 ? 1 : (step <= 21 ? 2 : 3);
        EXPECT_EQ(kHoldCommands + a.Say(expectedMate - 1), r) << step;
        // The team-mate number is the character between the last comma and the closing
        // parenthesis.
        ASSERT_EQ(',', r[r.size() - 3]) << r;
        EXPECT_EQ('0' + expectedMate, r[r.size() - 2]) << step;
    }
}

TEST(ThinkStep, FallStartsGetUpUntilItIsDoneUnlessBlocking)
{
    BehaviorAgent a;
    a.bh->mChallengeType = Behavior::eNONE;
    a.Step();

    // a stand force of exactly 10 is no fall
    a.ClearForceHistory();
    a.Step(1, "PlayOn", 10);
    EXPECT_EQ("", a.bh->mActionType);

    a.ClearForceHistory();
    // A force of 0 counts as a fall. The get-up starts and sends its own 22 joint commands instead
    // of the hold pattern.
    std::string r = a.Step(1, "PlayOn", 0);
    EXPECT_EQ("getup", a.bh->mActionType);
    EXPECT_EQ(a.getup, a.bh->mAction);
    EXPECT_EQ(22, CountJointCommands(r));
    EXPECT_NE(kHoldCommands, r.substr(0, kHoldCommands.size()));
    EXPECT_EQ(std::string::npos, r.find("(say"));  // no team message while getting up

    // still down: the same get-up goes on, overriding the (empty) request,
    // which is kept and gives the get-up no stop signal
    a.ClearForceHistory();
    a.Step(1, "PlayOn", 0);
    EXPECT_EQ(a.getup, a.bh->mAction);
    EXPECT_EQ("", a.bh->mNewActionType);
    EXPECT_FALSE(a.getup->mStopSignal);

    // a fall found in the step in which the get-up ends starts it again
    a.getup->mIsDone = true;
    a.ClearForceHistory();
    a.Step(1, "PlayOn", 0);
    EXPECT_EQ(a.getup, a.bh->mAction);
    EXPECT_FALSE(a.getup->mIsDone);

    // done and standing: back to the empty request, no skill runs and every
    // joint is held, in this step and the next
    a.getup->mIsDone = true;
    for (int i = 0; i < 2; ++i)
    {
        // Clears the log so the "not found" check sees only this step.
        a.log.str("");
        r = a.Step(1, "PlayOn", 100);
        EXPECT_FALSE(a.bh->mAction) << i;
        EXPECT_EQ("", a.bh->mActionType) << i;
        EXPECT_EQ(0u, r.find(kHoldCommands + "(say k,")) << r;
        EXPECT_NE(std::string::npos, a.log.str().find("(Behavior) ERROR:  not found\n")) << i;
    }

    // a fall while blocking does not start the get-up skill
    BehaviorAgent b;
    b.bh->mChallengeType = Behavior::eNONE;
    b.Step();
    // The running skill and the request are both block, so the fall neither switches the skill nor
    // starts the get-up.
    b.bh->mActionType = b.bh->mNewActionType = "block";
    b.bh->mAction = b.Node<Action>("block");
    b.ClearForceHistory();
    r = b.Step(1, "PlayOn", 0);
    EXPECT_EQ("block", b.bh->mActionType);
    EXPECT_EQ(22, CountJointCommands(r));
    EXPECT_EQ(std::string::npos, r.find("(say"));
}

TEST(ThinkStep, RequestMadeDuringTheGetUpIsTakenUpWhenItEnds)
{
    struct Case
    {
        Behavior::EChallengeType challenge;
        const char* skill;
    } cases[] = {{Behavior::eKICK, "kick"}, {Behavior::eWALK, "walkto"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.skill);
        BehaviorAgent a;
        a.bh->mChallengeType = Behavior::eNONE;
        a.Step();
        a.ClearForceHistory();
        a.Step(1, "PlayOn", 0);
        ASSERT_EQ(a.getup, a.bh->mAction);

        // standing again while the get-up runs: the behaviour asks for its
        // skill, which waits without stopping the get-up
        a.bh->mChallengeType = c.challenge;
        a.Step(1, "PlayOn", 100);
        EXPECT_EQ(c.skill, a.bh->mNewActionType);
        EXPECT_EQ(a.getup, a.bh->mAction);
        EXPECT_FALSE(a.getup->mStopSignal);

        // Finishing the get-up lets the waiting request take over in the same step. The team
        // message follows the joint commands.
        a.getup->mIsDone = true;
        std::string r = a.Step(1, "PlayOn", 100);
        EXPECT_EQ(c.skill, a.bh->mActionType);
        EXPECT_EQ(a.Node<Action>(c.skill), a.bh->mAction);
        EXPECT_EQ(22, CountJointCommands(r));
        EXPECT_NE(std::string::npos, r.find(")(say k,"));
    }
}

TEST(ThinkStep, RequestedSkillWaitsForTheRunningOneToFinish)
{
    BehaviorAgent a;
    a.bh->mChallengeType = Behavior::eKICK;
    a.Step();
    // The kick challenge requests kick while walkto is set as the running skill.
    a.bh->mActionType = "walkto";
    a.bh->mAction = a.walkto;

    // For two steps walkto keeps running with a stop signal, and its commands start with lle1.
    for (int i = 0; i < 2; ++i)
    {
        std::string r = a.Step();
        EXPECT_TRUE(a.walkto->mStopSignal);
        EXPECT_EQ(a.walkto, a.bh->mAction);
        EXPECT_EQ(22, CountJointCommands(r));
        EXPECT_EQ(0u, r.find("(lle1 "));
        EXPECT_NE(std::string::npos, r.find(")(say k,"));  // the team message follows the commands
    }
    // Preset to values that the kick's parameter must overwrite.
    a.kick->mLRFactor = -1;
    a.kick->mSideKickFlag = true;
    a.walkto->mIsDone = true;
    a.Step();
    EXPECT_EQ("kick", a.bh->mActionType);
    EXPECT_EQ(a.kick, a.bh->mAction);
    EXPECT_EQ(1, a.kick->mLRFactor);  // the parameter 1: a normal kick with the right foot
    EXPECT_FALSE(a.kick->mSideKickFlag);
}

TEST(ThinkStep, BeamDropsAnySkillButTheWalk)
{
    BehaviorAgent a;
    a.bh->mChallengeType = Behavior::eWALK;
    a.Step();
    a.bh->mActionType = "kick";
    a.bh->mNewActionType = "walkto";
    a.bh->mAction = a.kick;
    // Before kick-off the beam comes first, then the joint commands starting with lle1 0. The kick
    // is replaced by the walk, and the beam flag is clear once the beam is sent.
    std::string r = a.Step(1, "BeforeKickOff");
    EXPECT_EQ(0u, r.find("(beam -5 0 0)(lle1 0)"));
    EXPECT_EQ(a.walkto, a.bh->mAction);
    EXPECT_EQ(22, CountJointCommands(r));
    EXPECT_FALSE(a.bh->mBeamFlag);

    // the walk is kept through a beam
    r = a.Step(1, "BeforeKickOff");
    EXPECT_EQ(0u, r.find("(beam -5 0 0)"));
    EXPECT_EQ(a.walkto, a.bh->mAction);

    // after kick-off the walk challenge walks to (-1, 0) in the world frame
    a.Step(1, "PlayOn");
    EXPECT_EQ(-1, a.walkto->mTargetPoint.x());
    EXPECT_TRUE(a.walkto->mUseWorldInf);
}

TEST(Formation, BeamOnlyWhenFarAndWalkAlways)
{
    struct Case
    {
        int unum;
        TTeamIndex team;
        float x, y;  // believed own world position
        bool prepare;
        const char* beam;
        salt::Vector2f target;  // world target of the walk
    } cases[] = {
        {1, TI_LEFT, -8.9f, 0.2f, false, "", {-9, 0}},
        {1, TI_LEFT, 0, 0, false, "(beam -9 0 0)", {-9, 0}},
        {2, TI_LEFT, 0, 0, false, "(beam -1.8 0 0)", {-1.8f, 0}},
        {9, TI_LEFT, 0, 0, false, "(beam -8.5 2.5 0)", {-8.5f, 2.5f}},
        {12, TI_LEFT, 5, 5, false, "(beam 0 0 0)", {0, 0}},
        {0, TI_LEFT, 0, 0, false, "", {0, 0}},
        // right-hand team: same written beam, own position and walk target mirrored
        {3, TI_RIGHT, 3, 2.5f, false, "", {3, 2.5f}},
        {3, TI_RIGHT, 0, 0, false, "(beam -3 -2.5 0)", {3, 2.5f}},
        {1, TI_LEFT, 0, 0, true, "", {-1.251f, 0}},
        {2, TI_LEFT, 3, 3, true, "(beam -1.35 1.3 0)", {-1.3f, 1.3f}},
        {3, TI_RIGHT, 0, 0, true, "(beam -1.35 -1.3 0)", {1.3f, 1.3f}},
    };
    BehaviorAgent a;
    // One agent serves all cases, and the fields checked are reset before each one.
    for (const Case& c : cases)
    {
        a.wm->mGameState.unum = c.unum;
        a.wm->mGameState.team_index = c.team;
        // The believed own position goes into the translation of the body matrix.
        salt::Matrix m = salt::Matrix::GetIdentity();
        m(0, 3) = c.x;
        m(1, 3) = c.y;
        a.wm->mRobotPartMatrixMap[PART_BODY] = m;
        a.bh->mCmdMsg.clear();
        a.bh->mBeamFlag = false;
        a.bh->mNewActionType.clear();
        if (c.prepare)
            a.bh->AttackPrepare();
        else
            a.bh->AttackFormation();
        EXPECT_EQ(c.beam, a.bh->mCmdMsg) << c.unum << " " << c.x;
        // A beam is written exactly when mBeamFlag is set, and the walk is requested in every
        // case.
        EXPECT_EQ(*c.beam != 0, a.bh->mBeamFlag);
        EXPECT_EQ("walkto", a.bh->mNewActionType);
        const WalkToParam* p = boost::any_cast<WalkToParam>(&a.bh->mParam);
        ASSERT_TRUE(p);
        // The target is compared in the robot frame, converted by the same world model. Right-hand
        // teams face 180, and the window's upper bound is 4 for prepare and 5 for the formation.
        salt::Vector2f local = a.wm->CastPosInWorldToLocal(c.target);
        EXPECT_NEAR(local.x(), p->TgtPnt.x(), 1e-5f) << c.unum;
        EXPECT_NEAR(local.y(), p->TgtPnt.y(), 1e-5f) << c.unum;
        EXPECT_EQ(c.team == TI_RIGHT ? 180 : 0, p->DirAng);
        EXPECT_FALSE(p->UseWorldInf);
        EXPECT_EQ(c.prepare ? 4 : 5, p->ErrBnd.y());
    }

    // no beam while getting up
    a.wm->mGameState.unum = 1;
    a.wm->mGameState.team_index = TI_LEFT;
    a.bh->mCmdMsg.clear();
    a.bh->mActionType = "getup";
    // A beam asked for during the get-up writes nothing.
    a.bh->Beam(salt::Vector3f(-9, 0, 0), -90);
    EXPECT_EQ("", a.bh->mCmdMsg);
}

TEST(Behavior, ScriptFunctions)
{
    BehaviorAgent a;
    CLASS(Behavior) cls;
    // Builds a parameter list from args and calls the named command procedure on the behaviour.
    auto call = [&](const char* fn, std::vector<boost::any> args) {
        zeitgeist::ParameterList in;
        for (const boost::any& v : args) in.AddValue(v);
        return cls.GetCmdProc(fn)(a.bh.get(), in);
    };
    EXPECT_TRUE(call("setCmdMsg", {std::string("(beam 1 2 3)")}).AsBool());
    EXPECT_EQ("(beam 1 2 3)", call("getCmdMsg", {}).AsString());
    // A missing argument or a wrong type returns false and leaves the stored message as it was.
    EXPECT_FALSE(call("setCmdMsg", {}).AsBool());
    EXPECT_FALSE(call("setCmdMsg", {3}).AsBool());
    EXPECT_EQ("(beam 1 2 3)", a.bh->GetCmdMsg());

    EXPECT_TRUE(call("setActionType", {std::string("kick")}).AsBool());
    EXPECT_FALSE(call("setActionType", {std::string("a"), std::string("b")}).AsBool());
    EXPECT_EQ("kick", a.bh->mNewActionType);

    EXPECT_TRUE(call("setActionParamFloat", {2.5f}).AsBool());
    EXPECT_EQ(2.5f, boost::any_cast<float>(a.bh->mParam));
    EXPECT_FALSE(call("setActionParamFloat", {std::string("x")}).AsBool());
    // Two arguments, or a string among them, are refused and the float parameter stays.
    EXPECT_FALSE(call("setActionParamVector3f", {1.0f, 2.0f}).AsBool());
    EXPECT_FALSE(call("setActionParamVector3f", {1.0f, std::string("y"), 2.0f}).AsBool());
    EXPECT_EQ(2.5f, boost::any_cast<float>(a.bh->mParam));
    // An int among floats is accepted and stored as a component.
    EXPECT_TRUE(call("setActionParamVector3f", {1.0f, 2, 3.5f}).AsBool());
    EXPECT_EQ(salt::Vector3f(1, 2, 3.5f), boost::any_cast<salt::Vector3f>(a.bh->mParam));

    a.bh->mAction = a.kick;
    // resetAction clears both the running skill and the request.
    EXPECT_TRUE(call("resetAction", {}).AsBool());
    EXPECT_FALSE(a.bh->mAction);
    EXPECT_EQ("", a.bh->mNewActionType);
}
