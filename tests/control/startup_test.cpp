/*
 * Unit tests for the agent's start-up: command-line parsing, the greeting box, the object tree
 * that Init builds, and how an orvex.rb in the working directory sets the network port. App builds
 * a SimSpark object the way main does, but without the run loop, and gives it the plugin. It also
 * routes every log priority into a string stream, so tests can search the log text. Args keeps the
 * argument strings alive behind the char pointers. Tests that capture std::cout swap its stream
 * buffer and restore it before asserting. ScriptDir changes into a temporary directory for one
 * case and must exist before App::Init runs.
 */
#include "control/main.h"
#include "framework/oxygen/simulationserver.h"
#include "framework/zeitgeist/core.h"
#include "framework/zeitgeist/logserver.h"
#include "utils/define.h"
#include "utils/network.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct Args
{
    // ptrs point into the strings of store, so store must not be resized afterwards, and a copied
    // Args would still point into the original.
    explicit Args(std::vector<std::string> a) : store(std::move(a))
    {
        for (std::string& s : store) ptrs.push_back(&s[0]);
    }
    int argc() const { return static_cast<int>(ptrs.size()); }
    char** argv() { return ptrs.data(); }
    std::vector<std::string> store;
    std::vector<char*> ptrs;
};

// Runs start-up as main does, without the run loop.
struct App
{
    explicit App(std::vector<std::string> args) : app("../../"), a(std::move(args))
    {
        // gHost is global, so it is reset for each App; otherwise a host set by one case would
        // carry over into the next.
        gHost = "127.0.0.1";
        app.mPlugin.reset(new plugin::Plugin(app.GetZeitgeist()));
        // The stream is removed in the destructor because log is destroyed together with App.
        app.GetLog()->AddStream(&log, zeitgeist::LogServer::eAll);
    }
    ~App() { app.GetLog()->RemoveStream(&log); }
    bool Init() { return app.Init(a.argc(), a.argv()); }
    SimSpark app;
    Args a;
    std::ostringstream log;
};
} // namespace

TEST(Startup, CommandLine)
{
    struct Case
    {
        std::vector<std::string> args;
        bool ok;
        std::string host;
        bool usage;
    } cases[] = {
        {{"orvex"}, true, "127.0.0.1", false},
        {{"orvex", "--host", "10.1.2.3"}, true, "10.1.2.3", false},
        {{"orvex", "--host"}, false, "127.0.0.1", false},
        {{"orvex", "--help"}, false, "127.0.0.1", true},
        {{"orvex", "--host", "--help"}, false, "--help", true},
        {{"orvex", "--verbose", "x"}, true, "127.0.0.1", false},
        {{"orvex", "--host", "a", "--host", "b"}, true, "b", false},
        {{"--help"}, false, "127.0.0.1", true},  // the program name is examined too
    };
    // A fresh App for each case, so no parsed state carries over.
    for (Case& c : cases)
    {
        App app(c.args);
        std::ostringstream out;
        // The usage text is checked in the log; output sent to std::cout is captured here so it
        // stays out of the test output.
        std::streambuf* old = std::cout.rdbuf(out.rdbuf());
        bool ok = app.app.ProcessCmdLine(app.a.argc(), app.a.argv());
        // Flushing moves buffered log text into app.log before it is searched.
        app.app.GetLog()->flush();
        std::cout.rdbuf(old);
        EXPECT_EQ(c.ok, ok) << c.args.back();
        // The cases show that a later --host overrides an earlier one, that "--host" with no value
        // fails and leaves the host unchanged, and that "--host --help" takes "--help" as the
        // host.
        EXPECT_EQ(c.host, gHost) << c.args.back();
        EXPECT_EQ(c.usage, app.log.str().find("\nusage: orvex [options]\n\noptions:\n --help\t print this message.\n\n") !=
                               std::string::npos)
            << c.args.back();
    }
    App none({});
    // An empty command line with a null argv is accepted.
    EXPECT_TRUE(none.app.ProcessCmdLine(0, nullptr));
}

TEST(Startup, GreetingIsA43ColumnBox)
{
    App app({"orvex"});
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    app.app.PrintGreeting();
    std::cout.rdbuf(old);
    std::istringstream in(out.str());
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(6u, lines.size());
    for (const std::string& l : lines) EXPECT_EQ(43u, l.size()) << l;
    EXPECT_EQ(std::string(43, '-'), lines[0]);
    EXPECT_EQ("-     The RoboCup Simulation 3D League", lines[1].substr(0, 38));
    EXPECT_EQ("-             Team Orvex", lines[3].substr(0, 24));
    // The third line is the box's empty row: a dash, 41 spaces and a dash.
    EXPECT_EQ("-" + std::string(41, ' ') + "-", lines[2]);
}

TEST(Startup, ObjectTreeInFixedOrder)
{
    App app({"orvex", "--host", "192.0.2.7"});
    ASSERT_TRUE(app.Init());
    boost::shared_ptr<zeitgeist::Core> core = app.app.GetCore();
    EXPECT_TRUE(core->Get("/sys/server/trainserver"));
    std::vector<std::string> names;
    // The agent directory's children must appear in exactly this order.
    for (auto& c : core->Get("/sys/server/orvex1")->GetChildren()) names.push_back(c->GetName());
    EXPECT_EQ((std::vector<std::string>{"worldmodel", "oppmodel", "tactic", "behavior", "network", "trajectory",
                                        "kinematics", "walkto", "kick", "getup", "block"}),
              names);
    EXPECT_TRUE(core->Get("/sys/server/simulation/traincontrol1"));

    // server children: trainserver comes before the agent directory
    std::vector<std::string> server;
    for (auto& c : core->Get("/sys/server")->GetChildren()) server.push_back(c->GetName());
    // The index of a name in the server's children, or server.size() when it is absent.
    auto pos = [&](const std::string& n) { return std::find(server.begin(), server.end(), n) - server.begin(); };
    EXPECT_LT(pos("trainserver"), pos("orvex1"));

    boost::shared_ptr<Network> net = boost::dynamic_pointer_cast<Network>(core->Get("/sys/server/orvex1/network"));
    ASSERT_TRUE(net);
    EXPECT_EQ("192.0.2.7", net->GetServer());
    EXPECT_EQ(3100, net->GetPort());  // the shipped orvex.rb sets 3100

    // the 16 agent classes in their directories, the training system at the root
    for (const char* c : {"TrainControl", "WorldModel", "Behavior", "Tactic", "OppModel", "TrainServer", "Network",
                          "Trajectory", "Kinematics", "Action", "Walk", "WalkTo", "Kick", "GetUp", "Block"})
        EXPECT_TRUE(core->GetClass(std::string("orvex/") + c)) << c;
    EXPECT_TRUE(core->GetClass("TrainSystem"));
    // The WalkTo class must report support for Action.
    EXPECT_TRUE(core->GetClass("orvex/WalkTo")->SupportsClass("Action"));
    // plugin classes resolve at the root
    for (const char* c : {"SexpParser", "RubySceneImporter", "SoccerRuleAspect", "HingePerceptor"})
        EXPECT_TRUE(core->GetClass(c)) << c;
    // A plugin class must also be creatable, not just registered.
    EXPECT_TRUE(core->New("SexpParser"));
}

namespace
{
// Runs start-up in a fresh directory whose orvex.rb has the given text
// (none when empty), so the script is found there before the shipped one.
struct ScriptDir
{
    explicit ScriptDir(const std::string& script)
    {
        char tmpl[] = "/tmp/orvex-startup-XXXXXX";
        dir = mkdtemp(tmpl);
        // With an empty script no file is written, so start-up falls back to the shipped script.
        if (!script.empty())
        {
            FILE* f = fopen((dir + "/orvex.rb").c_str(), "w");
            fputs(script.c_str(), f);
            fclose(f);
        }
        char buf[4096];
        // The old directory is saved so the destructor can return to it.
        old = getcwd(buf, sizeof(buf));
        EXPECT_EQ(0, chdir(dir.c_str()));
    }
    ~ScriptDir()
    {
        // The working directory is restored before the temporary directory is removed.
        EXPECT_EQ(0, chdir(old.c_str()));
        std::remove((dir + "/orvex.rb").c_str());
        rmdir(dir.c_str());
    }
    std::string dir, old;
};
} // namespace

TEST(Startup, StartupScriptSetsPortAndErrorsDoNotStopStartup)
{
    struct Case
    {
        const char* script;
        int port;
        bool errorLogged;
    } cases[] = {
        {"set_variable('Agent.Port', 3200)\n", 3200, false},
        {"set_variable('Agent.ThinkingTime', 5)\n", 3100, false},     // no port: the node's default
        {"raise 'broken start-up'\nset_variable('Agent.Port', 3300)\n", 3100, true},
        {"set_variable('Agent.Port', 'not a number')\n", 3100, false},
    };
    for (const Case& c : cases)
    {
        // Declared before App, so the directory change is in effect when Init looks for orvex.rb,
        // and App is destroyed before the old directory is restored.
        ScriptDir d(c.script);
        App app({"orvex"});
        ASSERT_TRUE(app.Init()) << c.script;
        app.app.GetLog()->flush();
        boost::shared_ptr<Network> net =
            boost::dynamic_pointer_cast<Network>(app.app.GetCore()->Get("/sys/server/orvex1/network"));
        ASSERT_TRUE(net) << c.script;
        EXPECT_EQ(c.port, net->GetPort()) << c.script;
        EXPECT_EQ(c.errorLogged, app.log.str().find("broken start-up") != std::string::npos) << c.script;
        // Train control is still created after a failing script.
        EXPECT_TRUE(app.app.GetCore()->Get("/sys/server/simulation/traincontrol1")) << c.script;
    }
}
