// A started application with the in-process robot imported, and fresh
// world models attached to it with the field of the start-up script and
// the joint anchors measured on that robot.
#ifndef TESTS_AGENT_WORLDMODEL_TESTENV_H
#define TESTS_AGENT_WORLDMODEL_TESTENV_H

#include "agent/worldmodel.h"
#include "tests/framework/oxygen_testapp.h"

#include <iostream>
#include <string>

inline OxygenTestApp& SharedApp()
{
    static OxygenTestApp app;
    return app;
}

// Keeps the log server quiet (the update logs every message) while alive.
struct QuietLog
{
    QuietLog()
    {
        SharedApp().app->GetLog()->RemoveStream(&std::cout);
        SharedApp().app->GetLog()->RemoveStream(&std::cerr);
    }
    ~QuietLog()
    {
        SharedApp().app->GetLog()->flush();
        SharedApp().app->GetLog()->AddStream(&std::cout, zeitgeist::LogServer::eNormal | zeitgeist::LogServer::eWarning);
        SharedApp().app->GetLog()->AddStream(&std::cerr, zeitgeist::LogServer::eError);
    }
};

inline boost::shared_ptr<WorldModel> NewWorldModel(bool measure = true)
{
    static int count = 0;
    OxygenTestApp& app = SharedApp();
    boost::shared_ptr<WorldModel> wm = boost::dynamic_pointer_cast<WorldModel>(
        app.Core()->CreateContext()->New("orvex/WorldModel", "/sys/server/wmtest/wm" + std::to_string(++count)));
    if (wm.get() == nullptr) return wm;
    wm->UpdatePlayFieldSettings();
    if (measure) wm->SetupJointAnchorMap();
    return wm;
}

#endif
