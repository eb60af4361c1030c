// The agent's object tree as start-up builds it, without a server, with
// one think step at a time on a made-up perception message.
#ifndef TESTS_AGENT_BEHAVIOR_TESTENV_H
#define TESTS_AGENT_BEHAVIOR_TESTENV_H

#include "agent/behavior.h"
#include "agent/oppmodel.h"
#include "agent/tactic.h"
#include "agent/worldmodel.h"
#include "control/main.h"
#include "framework/zeitgeist/core.h"
#include "framework/zeitgeist/logserver.h"
#include "skill/getup.h"
#include "skill/kick.h"
#include "skill/walkto.h"
#include "tests/framework/oxygen_testapp.h"

#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <string>

// The agent's object tree built by start-up, without a server.
struct BehaviorAgent
{
    BehaviorAgent() : app(*env.app)
    {
        app.GetLog()->AddStream(&log, zeitgeist::LogServer::eError);
        EXPECT_TRUE(env.started);
        EXPECT_TRUE(env.imported);
        bh = Node<Behavior>("behavior");
        wm = Node<WorldModel>("worldmodel");
        walkto = Node<WalkTo>("walkto");
        kick = Node<Kick>("kick");
        getup = Node<GetUp>("getup");
        opp = Node<OppModel>("oppmodel");
        tactic = Node<Tactic>("tactic");
    }
    ~BehaviorAgent() { app.GetLog()->RemoveStream(&log); }

    // Log lines no longer reach the console (errors still reach log).
    void Quiet()
    {
        app.GetLog()->RemoveStream(&std::cout);
        app.GetLog()->RemoveStream(&std::cerr);
    }

    template <class T>
    boost::shared_ptr<T> Node(const std::string& name)
    {
        return boost::dynamic_pointer_cast<T>(app.GetCore()->Get("/sys/server/orvex1/" + name));
    }

    // One think step on a message with the given unum, play mode and stand
    // force; stdout of the step is kept in out.
    std::string Step(int unum = 1, const char* pm = "PlayOn", float force = 100)
    {
        std::ostringstream m;
        m << "(time (now " << 1 + 0.02 * cycle++ << "))(GS (unum " << unum << ") (team left) (t 0.00) (pm " << pm
          << "))(FRP (n lf) (c 0 0 0) (f 0 0 " << force / 2 << "))(FRP (n rf) (c 0 0 0) (f 0 0 " << force / 2
          << "))";
        std::ostringstream o;
        std::streambuf* old = std::cout.rdbuf(o.rdbuf());
        std::string r = bh->Think(m.str());
        std::cout.rdbuf(old);
        out = o.str();
        app.GetLog()->flush();
        return r;
    }
    void ClearForceHistory()
    {
        for (float& f : wm->mForceStand) f = 0;
    }
    std::string Say(long saycycle) const
    {
        return FormatSayMessage(wm->GetBallPos(0), wm->GetTeammatePos(saycycle % 9), saycycle);
    }

    OxygenTestApp env; // start-up and the robot, as the driver prepares it
    SimSpark& app;
    std::ostringstream log;
    std::string out;
    int cycle = 0;
    boost::shared_ptr<Behavior> bh;
    boost::shared_ptr<WorldModel> wm;
    boost::shared_ptr<WalkTo> walkto;
    boost::shared_ptr<Kick> kick;
    boost::shared_ptr<GetUp> getup;
    boost::shared_ptr<OppModel> opp;
    boost::shared_ptr<Tactic> tactic;
};

#endif
