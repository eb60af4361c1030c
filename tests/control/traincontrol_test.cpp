/*
 * Tests the TrainControl agent driver: its script functions, the run loop that ends after a failed
 * read from the server, the import of the robot scene into the agent aspect, and the pacing of
 * sends by processor time. Each case builds a fresh Harness with its own framework core, which
 * registers the driver's classes and sends error log output into a string. MakeDriver creates the
 * driver with its network and behaviour nodes, the test points the network at a ScriptedServer,
 * and Link hangs the driver under the simulation server so that Run drives it. Capture records
 * standard output, where the connect and close lines appear.
 */
#include "control/traincontrol.h"
#include "agent/behavior.h"
#include "framework/oxygen/basenode.h"
#include "framework/oxygen/gamecontrolserver.h"
#include "framework/spark/spark.h"
#include "tests/support/capture.h"
#include "tests/support/scriptedserver.h"
#include "utils/network.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

using orvextest::Capture;
using orvextest::Frame;
using orvextest::Prefix;
using orvextest::ScriptedServer;

namespace
{

// The only frame the driver sends in these tests. The run-loop cases expect it to be the whole
// traffic, and the import cases expect it first.
const std::string kScene = "(scene rsg/agent/nao/nao.rsg)";

// Records each ImportScene call and always reports success, so the driver sees a working import.
class RecordingAspect : public oxygen::BaseNode
{
public:
    bool ImportScene(const std::string& fileName, const zeitgeist::ParameterList& parameters) override
    {
        imported.push_back(fileName);
        // Starts at -1, so a test can tell "never called" apart from "called with an empty list"
        // (0).
        parameterCount = parameters.GetSize();
        return true;
    }
    std::vector<std::string> imported;
    int parameterCount = -1;
};

// Lets a test choose whether the driver gets an agent aspect. AgentConnect logs the id and returns
// mMakesAspect. GetAgentAspect hands out the one shared RecordingAspect only for the most recently
// connected id.
class FakeGameControl : public oxygen::GameControlServer
{
public:
    explicit FakeGameControl(bool makesAspect) : mMakesAspect(makesAspect), aspect(new RecordingAspect) {}
    bool AgentConnect(int id) override
    {
        connected.push_back(id);
        return mMakesAspect;
    }
    boost::shared_ptr<oxygen::BaseNode> GetAgentAspect(int id) override
    {
        // For example, after AgentConnect(3), GetAgentAspect(3) gives the aspect while
        // GetAgentAspect(2) gives null. With mMakesAspect false every id gives null.
        const bool known = mMakesAspect && !connected.empty() && connected.back() == id;
        // The returned pointer shares ownership with aspect, so the test can still read imported
        // after the driver is done with it.
        return known ? boost::shared_ptr<oxygen::BaseNode>(aspect) : boost::shared_ptr<oxygen::BaseNode>();
    }

    bool mMakesAspect;
    std::vector<int> connected;
    boost::shared_ptr<RecordingAspect> aspect;
};

// A behaviour node without a think step of its own: the driver's tests
// look at the link and the loop only.
class SilentBehavior : public Behavior
{
public:
    void OnLink() override {}
    void OnUnlink() override {}
    std::string Think(const std::string&) override { return std::string(); }
};
DECLARE_CLASS(SilentBehavior);
// Registers the class with Leaf as its base, which lets context->New("orvex/SilentBehavior") in
// MakeDriver build it.
void CLASS(SilentBehavior)::DefineClass() { DEFINE_BASECLASS(zeitgeist/Leaf); }

// Processor time of this process in milliseconds from std::clock, not wall time. Sleeping
// therefore does not advance it, and the pacing test depends on that.
double CpuMs() { return std::clock() * 1000.0 / CLOCKS_PER_SEC; }

// Spins until ms of processor time have been used, moving CpuMs forward by at least ms.
void BurnCpuMs(double ms)
{
    const double end = CpuMs() + ms;
    while (CpuMs() < end)
    {
    }
}

// A fresh framework core with a simulation server and the driver's classes.
class Harness
{
public:
    // Classes go under the "orvex/" prefix, so New("orvex/TrainControl") resolves. A step of 0.02
    // s makes each simulation cycle add 0.02 to the driver's time, which the run-loop expectations
    // use.
    Harness()
    {
        mCore = mApp.GetCore();
        mCore->GetLogServer()->AddStream(&mLog, zeitgeist::LogServer::eError);
        mCore->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(TrainControl)), "orvex/");
        mCore->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(Network)), "orvex/");
        mCore->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(SilentBehavior)), "orvex/");
        mSim = mApp.GetSimulationServer();
        if (mSim.get() != nullptr) mSim->SetSimStep(0.02f);
    }

    // A driver with the network and behaviour nodes of its agent directory.
    bool MakeDriver()
    {
        // The cast gives null both when New fails and when the object is of another class, so
        // either case makes MakeDriver return false.
        mDriver = boost::dynamic_pointer_cast<TrainControl>(mCore->New("orvex/TrainControl"));
        if (mDriver.get() == nullptr) return false;
        // The paths carry the driver's player id: id 1 gives /sys/server/orvex1/behavior and
        // /sys/server/orvex1/network.
        const std::string dir = "/sys/server/orvex" + std::to_string(mDriver->GetPlayerId());
        boost::shared_ptr<zeitgeist::CoreContext> context = mCore->CreateContext();
        if (context->New("orvex/SilentBehavior", dir + "/behavior").get() == nullptr) return false;
        mNetwork = boost::dynamic_pointer_cast<Network>(context->New("orvex/Network", dir + "/network"));
        return mNetwork.get() != nullptr;
    }

    // Needs MakeDriver first because it uses mDriver. Tests that connect also set the network port
    // before calling it.
    bool Link()
    {
        mDriver->SetName("traincontrol" + std::to_string(mDriver->GetPlayerId()));
        return mSim->AddChildReference(mDriver);
    }

    // Looks up the script command by name on the driver's class and runs it with in. An unknown
    // name fails the test and returns an empty GCValue.
    zeitgeist::GCValue Call(const std::string& function, const zeitgeist::ParameterList& in = zeitgeist::ParameterList())
    {
        zeitgeist::Class::TCmdProc proc = mDriver->GetClass()->GetCmdProc(function);
        EXPECT_NE(nullptr, proc) << function;
        return proc != nullptr ? proc(mDriver.get(), in) : zeitgeist::GCValue();
    }

    std::string Log()
    {
        // Flushes first so that buffered log text is in mLog before it is read.
        mCore->GetLogServer()->flush();
        return mLog.str();
    }

    std::ostringstream mLog;
    // Declared after mLog, so mApp is destroyed before it. The log stream therefore still exists
    // while the application shuts down.
    spark::Spark mApp{"../../"};
    boost::shared_ptr<zeitgeist::Core> mCore;
    boost::shared_ptr<oxygen::SimulationServer> mSim;
    boost::shared_ptr<TrainControl> mDriver;
    boost::shared_ptr<Network> mNetwork;
};

TEST(TrainControlTest, IdsCountUpAndScriptFunctionsAnswer)
{
    Harness h;
    ASSERT_TRUE(h.MakeDriver());
    const int id = h.mDriver->GetPlayerId();
    EXPECT_GE(id, 1);
    boost::shared_ptr<TrainControl> second = boost::dynamic_pointer_cast<TrainControl>(h.mCore->New("orvex/TrainControl"));
    ASSERT_TRUE(second.get() != nullptr);
    EXPECT_EQ(id + 1, second->GetPlayerId());

    zeitgeist::ParameterList extra;
    extra.AddValue(std::string("ignored"));
    // Runs once with no arguments and once with an extra string, showing that both functions
    // ignore surplus arguments.
    for (const zeitgeist::ParameterList& in : {zeitgeist::ParameterList(), extra})
    {
        const zeitgeist::GCValue playerId = h.Call("getPlayerId", in);
        ASSERT_EQ(zeitgeist::GCValue::eInt, playerId.GetType());
        EXPECT_EQ(id, playerId.AsInt());
        const zeitgeist::GCValue time = h.Call("getTime", in);
        ASSERT_EQ(zeitgeist::GCValue::eFloat, time.GetType());
        // No cycle has run yet, so the time is still 0.
        EXPECT_EQ(0.0f, time.AsFloat());
    }
}

// In every case getTime afterwards equals (cycles - 1) × 0.02. For example, "server keeps sending"
// stops at its limit of 3 cycles with time 0.04, and "server closes at once" ends in cycle 1 with
// time 0.
TEST(TrainControlTest, RunEndsAfterTheCycleWhoseReadFails)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> pieces;
        bool close;
        // Cases with 0 rely on the failed read to end the run.
        int maxCycles;
        // Counts the cycle whose read failed.
        int cycles; // cycles run
        float time; // getTime afterwards
    };
    const std::vector<Case> cases = {
        {"server keeps sending", {Frame("(time (now 1))"), Frame("(time (now 2))"), Frame("(x)")}, false, 3, 3, 0.04f},
        {"server closes after one message", {Frame("(time (now 1))")}, true, 0, 2, 0.02f},
        {"server closes at once", {}, true, 0, 1, 0.0f},
        {"over-long message", {Prefix(16381)}, false, 0, 1, 0.0f},
        {"close in the middle of a message", {Frame("(a)"), Prefix(20) + "(partial"}, true, 0, 2, 0.02f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Harness h;
        h.mSim->SetMaxCycles(c.maxCycles);
        ScriptedServer server(10000);
        ASSERT_TRUE(h.MakeDriver());
        h.mNetwork->SetPort(server.Port());
        ASSERT_TRUE(h.Link());
        Capture capture;
        // Sends from another thread, so Run can read while the pieces arrive. c.close decides
        // whether the server closes afterwards.
        server.SendAsync(c.pieces, 0, c.close);
        h.mSim->Run();

        EXPECT_EQ(c.cycles, h.mSim->GetCycle());
        EXPECT_FLOAT_EQ(c.time, h.Call("getTime").AsFloat());
        // The driver must close its side of the connection once the run ends.
        EXPECT_TRUE(server.WaitPeerClosed());
        // the stand-in behaviour answers nothing: only the scene message
        EXPECT_EQ(std::vector<std::string>{kScene}, server.Frames());
        const std::string where = "127.0.0.1:" + std::to_string(server.Port()) + "\n";
        EXPECT_EQ("connecting to TCP " + where + "closed connection to " + where, capture.Out());
        // No game control server is installed in this test, so every case logs this error.
        EXPECT_NE(std::string::npos, h.Log().find("(TrainControl) GameControlServer not found.\n"));
    }
}

TEST(TrainControlTest, ImportsTheRobotSceneIntoTheAgentAspect)
{
    struct Case
    {
        const char* name;
        bool gameControl;
        bool aspect;
        std::string logged; // error log contains this ("" when nothing is logged)
    };
    const std::vector<Case> cases = {
        {"no game control server", false, false, "(TrainControl) GameControlServer not found.\n"},
        {"no agent aspect", true, false, "(TrainControl) no agent aspect for agent "},
        {"agent aspect", true, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Harness h;
        // Created in every case but installed only when c.gameControl is set. The first case
        // therefore checks that the driver finds nothing at /sys/server/gamecontrol.
        boost::shared_ptr<FakeGameControl> gameControl(new FakeGameControl(c.aspect));
        if (c.gameControl)
        {
            ASSERT_TRUE(h.mCore->Install(gameControl, "/sys/server/gamecontrol"));
        }

        ScriptedServer server(10000);
        ASSERT_TRUE(h.MakeDriver());
        h.mNetwork->SetPort(server.Port());
        ASSERT_TRUE(h.Link());
        Capture capture;
        // Calls the start-up step directly instead of through Run. The server then has to accept
        // and wait for the scene frame before the checks can run. DoneSimulation at the end of the
        // loop closes the connection again.
        h.mDriver->InitSimulation();
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(server.WaitFrames(1));
        EXPECT_EQ(kScene, server.Frames()[0]);

        if (c.gameControl)
        {
            EXPECT_EQ(std::vector<int>{h.mDriver->GetPlayerId()}, gameControl->connected);
        }
        if (c.aspect)
        {
            // The import takes the file path from kScene and passes no parameters.
            EXPECT_EQ(std::vector<std::string>{"rsg/agent/nao/nao.rsg"}, gameControl->aspect->imported);
            EXPECT_EQ(0, gameControl->aspect->parameterCount);
        }
        if (c.logged.empty())
        {
            EXPECT_EQ("", h.Log());
        }
        else
        {
            EXPECT_NE(std::string::npos, h.Log().find(c.logged)) << h.Log();
        }
        h.mDriver->DoneSimulation();
    }
}

TEST(TrainControlTest, PacesSendsByProcessorTime)
{
    enum EBetween
    {
        NOTHING,
        SLEEP_30MS,
        BURN_15MS
    };
    struct Case
    {
        const char* name;
        bool set;
        float thinkingTime;
        EBetween between;
        bool waits; // whether the second acting step waits for 10 ms
    };
    const std::vector<Case> cases = {
        {"10 ms", true, 10.0f, NOTHING, true},
        {"10 ms, wall time passing does not count", true, 10.0f, SLEEP_30MS, true},
        {"10 ms already spent", true, 10.0f, BURN_15MS, false},
        {"0", true, 0.0f, NOTHING, false},
        {"absent", false, 0.0f, NOTHING, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Harness h;
        // The limit is in milliseconds. "absent" leaves the variable unset, and in that case the
        // driver must not wait.
        if (c.set) h.mCore->GetScriptServer()->SetVariable("Agent.ThinkingTime", c.thinkingTime);
        ASSERT_TRUE(h.MakeDriver());
        ASSERT_TRUE(h.Link());

        // The first step sets the reference point. The second step is expected to wait until
        // ThinkingTime of processor time has passed since the first one ended.
        h.mDriver->ActAgent();
        const double end = CpuMs();
        // 30 ms of sleep move wall time but hardly any processor time, so the second step still
        // waits. 15 ms of burning exceed the 10 ms limit, so it does not.
        if (c.between == SLEEP_30MS) std::this_thread::sleep_for(std::chrono::milliseconds(30));
        if (c.between == BURN_15MS) BurnCpuMs(15.0);
        const double start = CpuMs();
        h.mDriver->ActAgent();
        const double sent = CpuMs();

        if (c.waits)
        {
            // Measured from the end of the first step, so processor time spent between the two
            // steps counts toward the wait.
            EXPECT_GE(sent - end, 9.9);
        }
        else
        {
            // Measured from the start of the second step, so only that step's own cost counts.
            EXPECT_LT(sent - start, 3.0);
        }
        // the empty command string puts nothing on the wire and does not fail
        EXPECT_FALSE(h.mSim->WantsToQuit());
    }
}

} // namespace
