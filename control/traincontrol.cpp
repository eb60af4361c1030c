/*
 * Connects one simulated agent to the in-process simulation and runs its sense, think and act
 * exchange. On linking below the SimulationServer it looks up the game control server, the agent's
 * Network and Behavior nodes and the thinking time. InitSimulation then opens the network, asks
 * for the robot scene and imports that scene below a new agent aspect. Each cycle SenseAgent reads
 * a message into mMsg, and ActAgent turns it into a reply, paces it and sends it. A missing node
 * or a failed read or send quits the simulation.
 */
#include "traincontrol.h"

#include "../agent/behavior.h"
#include "../framework/oxygen/basenode.h"
#include "../framework/oxygen/gamecontrolserver.h"
#include "../framework/oxygen/simulationserver.h"
#include "../framework/zeitgeist/core.h"
#include "../framework/zeitgeist/logserver.h"
#include "../framework/zeitgeist/parameterlist.h"
#include "../framework/zeitgeist/scriptserver.h"
#include "../utils/define.h"
#include "../utils/network.h"

#include <sstream>

namespace
{
const char* const ROBOT_SCENE = "rsg/agent/nao/nao.rsg";
}

// Shared by all instances; the constructor pre-increments it, so the first TrainControl gets id 1
// and the second gets id 2.
int TrainControl::mIdCounter = 0;

TrainControl::TrainControl() : mId(++mIdCounter), mAgentThinkingTime(0.0f) {}

TrainControl::~TrainControl() {}

void TrainControl::OnLink()
{
    oxygen::SimControlNode::OnLink();

    mSimulationServer = boost::dynamic_pointer_cast<oxygen::SimulationServer>(GetParent().lock());
    if (mSimulationServer.get() == nullptr)
    {
        GetLog()->Error() << "(TrainControl) SimulationServer not found.\n";
    }
    else
    {
        mGameControlServer = mSimulationServer->GetGameControlServer();
    }
    if (mGameControlServer.get() == nullptr)
    {
        GetLog()->Error() << "(TrainControl) GameControlServer not found.\n";
    }

    std::ostringstream agentDir;
    // The node path joins the server path, the team name and this agent's id, so team "A" with id
    // 2 looks under gServerPath followed by "A2".
    agentDir << gServerPath << gTeamName << mId;
    boost::shared_ptr<zeitgeist::Core> core = GetCore();
    if (core.get() != nullptr)
    {
        mNetwork = boost::dynamic_pointer_cast<Network>(core->Get(agentDir.str() + "/network"));
        mBehavior = boost::dynamic_pointer_cast<Behavior>(core->Get(agentDir.str() + "/behavior"));
    }
    if (mNetwork.get() == nullptr)
    {
        GetLog()->Error() << "(TrainControl) Network not found: " << agentDir.str() << "/network\n";
    }
    if (mBehavior.get() == nullptr)
    {
        GetLog()->Error() << "(TrainControl) Behavior not found: " << agentDir.str() << "/behavior\n";
    }

    boost::shared_ptr<zeitgeist::ScriptServer> script = GetScript();
    // mAgentThinkingTime starts at 0 from the constructor; with 0 the pacing loop in ActAgent ends
    // at once.
    if (script.get() != nullptr) script->GetVariable("Agent.ThinkingTime", mAgentThinkingTime);
}

void TrainControl::OnUnlink()
{
    oxygen::SimControlNode::OnUnlink();
    mSimulationServer.reset();
    mGameControlServer.reset();
    mNetwork.reset();
    mBehavior.reset();
}

void TrainControl::Quit()
{
    if (mSimulationServer.get() != nullptr) mSimulationServer->Quit();
}

void TrainControl::InitSimulation()
{
    if (mNetwork.get() != nullptr)
    {
        mNetwork->Init();
        mNetwork->PutMessage(std::string("(scene ") + ROBOT_SCENE + ")");
    }

    if (mGameControlServer.get() == nullptr)
    {
        GetLog()->Error() << "(TrainControl) no GameControlServer: robot scene not imported.\n";
        return;
    }
    // The same id then names the aspect node that receives the scene.
    mGameControlServer->AgentConnect(mId);
    boost::shared_ptr<oxygen::BaseNode> aspect = mGameControlServer->GetAgentAspect(mId);
    if (aspect.get() == nullptr)
    {
        GetLog()->Error() << "(TrainControl) no agent aspect for agent " << mId << ": robot scene not imported.\n";
        return;
    }
    aspect->ImportScene(ROBOT_SCENE, zeitgeist::ParameterList());
}

void TrainControl::DoneSimulation()
{
    if (mNetwork.get() != nullptr) mNetwork->Done();
}

void TrainControl::SenseAgent()
{
    if (mNetwork.get() == nullptr || !mNetwork->GetMessage(mMsg)) Quit();
}

void TrainControl::ActAgent()
{
    if (mBehavior.get() != nullptr) mMsgReceive = mBehavior->Think(mMsg);
    else mMsgReceive.clear();

    // busy wait: the wait itself uses the processor time it measures
    while (mTimer.elapsed() * 1000.0 < mAgentThinkingTime)
    {
    }

    if (mNetwork.get() == nullptr || !mNetwork->PutMessage(mMsgReceive)) Quit();
    // Restarted after the send, so the next wait also counts the sense and think time of the
    // following cycle.
    mTimer.restart();
}
