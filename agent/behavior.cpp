/*
 * Turns each perception message into a command string for the server. OnLink builds the play-mode
 * table, finds the world model, opponent model and tactic nodes in the agent's directory, and
 * reads the challenge type and attack mode from script variables. Think updates the world model
 * and runs the behaviour of the challenge type, which leaves a requested skill name in
 * mNewActionType and its argument in mParam. Think then weighs that request against the running
 * skill, a fall and a beam, and ActionExecutor steps the chosen skill. mCmdMsg is cleared at the
 * start of each Think and collects beam, skill and say output in that order.
 */
#include "behavior.h"
#include "oppmodel.h"
#include "tactic.h"
#include "worldmodel.h"
#include "../framework/zeitgeist/core.h"
#include "../framework/zeitgeist/logserver.h"
#include "../framework/zeitgeist/node.h"
#include "../framework/zeitgeist/scriptserver.h"
#include "../skill/action.h"
#include "../utils/agentdir.h"
#include "../utils/define.h"

#include <iostream>

// mChallengeType starts as eNONE, so unless the Agent.Challenge variable is set, Think takes the
// unknown-challenge branch on every cycle.
Behavior::Behavior()
    : mCycle(0), saycycle(0), mChallengeType(eNONE), mBeamFlag(false), mAttackMode(0), mFallGetUp(false)
{
}

Behavior::~Behavior() {}

void Behavior::OnLink()
{
    SetupBehaviorMap();

    const std::string dir = AgentDirectory(*this);
    // Skill nodes live in the same directory: mActionPath plus an action type name is the path
    // ActionExecutor fetches.
    mActionPath = dir + "/";

    boost::shared_ptr<zeitgeist::Core> core = GetCore();
    mWM = boost::dynamic_pointer_cast<WorldModel>(core->Get(dir + "/worldmodel"));
    if (!mWM) LinkFailed("agent/behavior", "mWM");
    mOppM = boost::dynamic_pointer_cast<OppModel>(core->Get(dir + "/oppmodel"));
    if (!mOppM) LinkFailed("agent/behavior", "mOppM");
    mTactic = boost::dynamic_pointer_cast<Tactic>(core->Get(dir + "/tactic"));
    if (!mTactic) LinkFailed("agent/behavior", "mTactic");

    int challenge = mChallengeType;
    // The script value is copied only when GetVariable reports success; a nonzero mAttackMode
    // switches the play-mode handlers to the attack-mode tactics.
    if (GetScript()->GetVariable("Agent.Challenge", challenge)) mChallengeType = static_cast<EChallengeType>(challenge);
    GetScript()->GetVariable("Agent.AttackMode", mAttackMode);
}

void Behavior::OnUnlink()
{
    mWM.reset();
    mOppM.reset();
    mAction.reset();
    mTactic.reset();
}

void Behavior::ResetAction()
{
    // After this, the next idle check finds no skill and adopts whatever request a behaviour sets
    // next.
    mAction.reset();
    mNewActionType.clear();
}

std::string Behavior::Think(const std::string& msg)
{
    ++mCycle;
    if (mCycle == 1)
    {
        // Field settings and the joint anchor map are set up before the first Update parses a
        // message.
        mWM->UpdatePlayFieldSettings();
        mWM->SetupJointAnchorMap();
    }
    mCmdMsg.clear();
    mWM->Update(msg);
    if (mCycle == 1)
    {
        // InitAgent assigns mCmdMsg rather than appending, so the first cycle sends only the init
        // message and runs no behaviour or skill.
        InitAgent();
        return mCmdMsg;
    }

    switch (mChallengeType)
    {
    case eDEBUG: BehaviorDebug(); break;
    case eVERSUS: BehaviorVersusChallenge(); break;
    case eWALK: BehaviorWalkChallenge(); break;
    case eKICK: BehaviorKickChallenge(); break;
    default: std::cout << "(Think) Unknown challenge type!\n"; break;
    }

    if (mBeamFlag)
    {
        // A beam this cycle switches the running skill to walk-to, with a fresh instance when
        // another skill was running, so the walk restarts from the new spot.
        if (mActionType != ACTION_WALK_TO)
        {
            mActionType = ACTION_WALK_TO;
            mAction.reset();
        }
        mBeamFlag = false;
    }

    // A fall overrides the behaviour's request until the get-up it starts
    // reports done; the request itself is kept for afterwards.
    const float force = mWM->GetStandForce();
    const bool fallen = force < 10 && mActionType != ACTION_BLOCK;
    if (fallen)
    {
        // A get-up already in progress is kept rather than restarted.
        if (mActionType != ACTION_GETUP) mAction.reset();
        mActionType = ACTION_GETUP;
        mFallGetUp = true;
    }

    const bool idle = !mAction || mAction->IsDone();
    if (idle)
    {
        mAction.reset();
        if (!fallen) mFallGetUp = false;
    }
    // Example: a walk is running and the behaviour asks for a kick; the types differ, so the walk
    // gets StopSignal; once it reports done, idle is true, mActionType becomes the kick and
    // ActionExecutor fetches it.
    const std::string& request = mFallGetUp ? ACTION_GETUP : mNewActionType;
    if (idle) mActionType = request;

    if (mActionType == request)
    {
        // Walk-to takes the new target every cycle without restarting; other skills keep the
        // parameter they were created with.
        if (mActionType == ACTION_WALK_TO && mAction) mAction->ResetTarget(mParam);
    }
    else if (mAction)
    {
        mAction->StopSignal();
    }

    // Runs even after StopSignal, so the old skill keeps stepping until it reports done.
    ActionExecutor();

    if (mActionType != ACTION_GETUP && mActionType != ACTION_BLOCK) BehaviorSay();

    // Rebuilds the team role table every cycle; GetRoleIDs reads this table, so it reflects the
    // end of the previous Think.
    mOppM->UpdateMateRole(0, NOROLE);
    return mCmdMsg;
}

void Behavior::ActionExecutor()
{
    if (!mAction)
    {
        // The skill is fetched lazily and SetParam is called only on creation.
        mAction = boost::dynamic_pointer_cast<Action>(GetCore()->Get(mActionPath + mActionType));
        if (!mAction)
        {
            GetLog()->Error() << "(Behavior) ERROR: " << mActionType << " not found\n";
            // no skill: every joint stops, or the server keeps its last velocity
            static const std::string stop = [] {
                // JOINT_NUM + 1 zero velocities, formatted once and reused.
                float vel[JOINT_NUM + 1] = {};
                return FormatJointCommands(vel);
            }();
            mCmdMsg += stop;
            return;
        }
        mAction->SetParam(mParam);
    }
    // Each cycle runs StartCycle, Execute, EndCycle in this order; EndCycle's text is the skill's
    // command output.
    mAction->StartCycle();
    mAction->Execute();
    mCmdMsg += mAction->EndCycle();
}
