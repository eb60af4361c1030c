/*
 * Builds and runs the agent program. Start-up prints the greeting, reads the command line, runs
 * orvex.rb and registers the agent classes under the team directory. It then creates the agent's
 * nodes by those class names, so registration must come first. OrvexMain runs the simulation at a
 * 0.02 step and returns 0 only when the network node reports it has connected.
 */
#include "main.h"

#include "../agent/behavior.h"
#include "../agent/oppmodel.h"
#include "../agent/tactic.h"
#include "../agent/worldmodel.h"
#include "../framework/oxygen/simulationserver.h"
#include "../framework/zeitgeist/core.h"
#include "../skill/action.h"
#include "../skill/block.h"
#include "../skill/getup.h"
#include "../skill/kick.h"
#include "../skill/walk.h"
#include "../skill/walkto.h"
#include "../train/trainserver.h"
#include "../train/trainsystem.h"
#include "../utils/define.h"
#include "../utils/kinematics.h"
#include "../utils/network.h"
#include "../utils/trajectory.h"
#include "traincontrol.h"

#include <iostream>

// Loopback unless --host sets it; handed to the network node at start-up.
std::string gHost = "127.0.0.1";
unsigned int gUnum = 0;

namespace
{
// Appended to the agent directory and to the control node name.
const std::string gAgentId = "1";
}

SimSpark::SimSpark(const std::string& relPathPrefix) : spark::Spark(relPathPrefix) {}

SimSpark::~SimSpark() {}

bool SimSpark::InitApp(int argc, char** argv)
{
    PrintGreeting();
    if (!ProcessCmdLine(argc, argv)) return false;

    GetScriptServer()->Run("orvex.rb");

    boost::shared_ptr<zeitgeist::Core> core = GetCore();
    const std::string dir = gTeamName + "/";
    // Classes go under gTeamName plus a slash, where the context in RunSimSparkRbScript creates
    // nodes by class name; TrainSystem alone goes under the root.
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(TrainControl)), dir);
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(WorldModel)), dir);
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(Behavior)), dir);
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(Tactic)), dir);
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(OppModel)), dir);
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(TrainServer)), dir);
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(TrainSystem)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(Network)), dir);
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(Trajectory)), dir);
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(Kinematics)), dir);
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(Action)), dir);
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(Walk)), dir);
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(WalkTo)), dir);
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(Kick)), dir);
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(GetUp)), dir);
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(Block)), dir);

    RunSimSparkRbScript();
    return true;
}

void SimSpark::PrintGreeting()
{
    const std::string line(43, '-');
    // Pads each line to 42 characters and closes it with a dash, matching the 43-dash rule. Team
    // Orvex at indent 13 is 1 + 13 + 10 = 24 characters, padded by 18. Text plus indent must stay
    // within 41 characters.
    auto framed = [](const std::string& text, int indent) {
        std::string s = "-" + std::string(indent, ' ') + text;
        s += std::string(42 - s.size(), ' ') + "-";
        return s;
    };
    std::cout << line << "\n"
              << framed("The RoboCup Simulation 3D League", 5) << "\n"
              << framed("", 0) << "\n"
              << framed("Team Orvex", 13) << "\n"
              << framed("", 0) << "\n"
              << line << "\n";
}

void SimSpark::PrintHelp()
{
    GetLog()->Normal() << "\nusage: orvex [options]\n"
                       << "\noptions:\n"
                       << " --help\t print this message.\n"
                       << "\n";
    GetLog()->flush();
}

bool SimSpark::ProcessCmdLine(int argc, char** argv)
{
    // Scanning starts at argv[0]. --help prints usage and returns false, which stops InitApp;
    // --host with no following value also returns false, and --host server1 sets gHost to server1.
    if (argc <= 0) return true;
    for (int i = 0; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--help")
        {
            PrintHelp();
            return false;
        }
        if (arg == "--host")
        {
            if (i + 1 >= argc) return false;
            gHost = argv[i + 1];
            // the host itself is examined next, like any other argument
        }
    }
    return true;
}

void SimSpark::RunSimSparkRbScript()
{
    int port = 0;
    // The port overrides the network node's own only when the script defines Agent.Port.
    const bool havePort = GetScriptServer()->GetVariable("Agent.Port", port);

    boost::shared_ptr<oxygen::SimulationServer> sim =
        boost::dynamic_pointer_cast<oxygen::SimulationServer>(GetCore()->Get(gServerPath + "simulation"));

    boost::shared_ptr<zeitgeist::CoreContext> context = GetCore()->CreateContext();
    context->New(gTeamName + "/TrainServer", gServerPath + "trainserver");

    // The eleven nodes below sit in this directory, each named by the first column and built from
    // the class in the second.
    const std::string agentDir = gServerPath + gTeamName + gAgentId;
    const char* nodes[][2] = {{"worldmodel", "WorldModel"}, {"oppmodel", "OppModel"},     {"tactic", "Tactic"},
                              {"behavior", "Behavior"},     {"network", "Network"},       {"trajectory", "Trajectory"},
                              {"kinematics", "Kinematics"}, {"walkto", "WalkTo"},         {"kick", "Kick"},
                              {"getup", "GetUp"},           {"block", "Block"}};
    for (const auto& n : nodes)
    {
        boost::shared_ptr<zeitgeist::Leaf> node = context->New(gTeamName + "/" + n[1], agentDir + "/" + n[0]);
        if (std::string(n[0]) == "network")
        {
            boost::shared_ptr<Network> network = boost::dynamic_pointer_cast<Network>(node);
            if (network.get() == nullptr)
            {
                GetLog()->Error() << "(SimSpark) ERROR: cannot create the network node\n";
                // A node that is not a Network gets no host or port, and the loop goes on.
                continue;
            }
            network->SetServer(gHost);
            if (havePort) network->SetPort(port);
        }
    }

    // Without a simulation server the nodes above still exist, but no control node is added.
    if (sim.get() == nullptr)
    {
        GetLog()->Error() << "(SimSpark) ERROR: SimulationServer not found\n";
        return;
    }
    sim->InitControlNode(gTeamName + "/TrainControl", "traincontrol" + gAgentId);
}

int OrvexMain(int argc, char** argv)
{
    // The app is deleted on every path; an Init failure returns 1 before the run.
    SimSpark* app = new SimSpark("../../");
    app->mPlugin.reset(new plugin::Plugin(app->GetZeitgeist()));
    if (!app->Init(argc, argv))
    {
        delete app;
        return 1;
    }
    boost::shared_ptr<oxygen::SimulationServer> sim = app->GetSimulationServer();
    if (sim.get() != nullptr)
    {
        sim->SetSimStep(0.02f);
        sim->Run(argc, argv);
    }
    // a run that never reached its server is a failure, not a finished game
    boost::shared_ptr<Network> network =
        boost::dynamic_pointer_cast<Network>(app->GetCore()->Get(gServerPath + gTeamName + gAgentId + "/network"));
    // The connection check happens after Run returns.
    const bool connected = network.get() != nullptr && network->HasConnected();
    // This reference is dropped before the app and its core are deleted.
    network.reset();
    delete app;
    return connected ? 0 : 1;
}
