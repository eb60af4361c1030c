// The application as start-up leaves it, plus the driver's preparation of
// the in-process simulation: agent 1 connected and the robot imported.
#ifndef TESTS_FRAMEWORK_OXYGEN_TESTAPP_H
#define TESTS_FRAMEWORK_OXYGEN_TESTAPP_H

#include "control/main.h"
#include "framework/oxygen/gamecontrolserver.h"
#include "framework/oxygen/scene.h"
#include "framework/zeitgeist/core.h"
#include "framework/zeitgeist/logserver.h"
#include "plugin/plugin.h"

#include <memory>
#include <sstream>
#include <string>

struct OxygenTestApp
{
    // The plugin is installed before Init. The robot is imported only when the game control server
    // exists and agent 1 connects, otherwise imported stays false.
    explicit OxygenTestApp(bool importRobot = true) : app(new SimSpark("../../"))
    {
        app->mPlugin.reset(new plugin::Plugin(app->GetZeitgeist()));
        char name[] = "orvex";
        char* argv[] = {name};
        started = app->Init(1, argv);
        gcs = app->GetSimulationServer()->GetGameControlServer();
        if (importRobot && gcs.get() != nullptr && gcs->AgentConnect(1))
        {
            boost::shared_ptr<oxygen::BaseNode> aspect = gcs->GetAgentAspect(1);
            imported = aspect.get() != nullptr && aspect->ImportScene("rsg/agent/nao/nao.rsg", zeitgeist::ParameterList());
        }
    }

    boost::shared_ptr<zeitgeist::Core> Core() const { return app->GetCore(); }

    // Captures the log output of the given priorities from now on.
    void Capture(unsigned int mask = zeitgeist::LogServer::eAll) { app->GetLog()->AddStream(&log, mask); }
    std::string Log()
    {
        app->GetLog()->flush();
        return log.str();
    }
    void ClearLog() { log.str(""); }

    // Steps the scene directly in steps of 0.02 s, bypassing the run loop: 100 steps are 2 s.
    void Step(int n)
    {
        for (int i = 0; i < n; ++i)
            boost::dynamic_pointer_cast<oxygen::Scene>(Core()->Get("/usr/scene"))->Step(0.02f);
    }

    // app outlives the log member, which is destroyed first, so the stream has to be removed from
    // the log server here.
    ~OxygenTestApp() { app->GetLog()->RemoveStream(&log); }

    std::unique_ptr<SimSpark> app;
    boost::shared_ptr<oxygen::GameControlServer> gcs;
    bool started = false;
    bool imported = false;
    std::ostringstream log;
};

#endif
