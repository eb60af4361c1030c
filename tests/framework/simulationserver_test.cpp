/*
 * Runs the simulation server's main loop with a Recorder control node that logs each callback into
 * gCalls, then checks the order of those calls, the cycle count and both clocks. Recorder's
 * ActAgent asks its parent server to quit once its call count reaches mQuitAt. The expected logs
 * show that the current cycle still finishes before DoneSimulation runs. SimFixture registers
 * Recorder under "test/" and clears the log before each test, so InitControlNode can create the
 * node by that class path.
 */
#include "framework/oxygen/simcontrolnode.h"
#include "framework/oxygen/simulationserver.h"
#include "framework/spark/spark.h"
#include "framework/zeitgeist/core.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Shared by every Recorder and by the step hook, so one vector records how all the callbacks
// interleave.
std::vector<std::string> gCalls;

class Recorder : public oxygen::SimControlNode
{
public:
    void InitSimulation() override { gCalls.push_back(GetName() + ":init"); }
    void DoneSimulation() override { gCalls.push_back(GetName() + ":done"); }
    void StartCycle() override { gCalls.push_back(GetName() + ":start"); }
    void SenseAgent() override { gCalls.push_back(GetName() + ":sense"); }
    void ActAgent() override
    {
        gCalls.push_back(GetName() + ":act");
        boost::shared_ptr<oxygen::SimulationServer> sim =
            boost::dynamic_pointer_cast<oxygen::SimulationServer>(GetParent().lock());
        // Once the count reaches mQuitAt, the server that holds this node is told to quit.
        if (++mActs == mQuitAt) sim->Quit();
    }
    void EndCycle() override { gCalls.push_back(GetName() + ":end"); }
    void OnUnlink() override { gCalls.push_back(GetName() + ":unlink"); }
    int mActs = 0;
    int mQuitAt = 2;
};
DECLARE_CLASS(Recorder);
void CLASS(Recorder)::DefineClass() { DEFINE_BASECLASS(oxygen/SimControlNode); }

struct SimFixture : public ::testing::Test
{
    SimFixture() : app("../../")
    {
        app.GetCore()->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(Recorder)), "test/");
        sim = app.GetSimulationServer();
        gCalls.clear();
    }
    spark::Spark app;
    boost::shared_ptr<oxygen::SimulationServer> sim;
};
} // namespace

TEST_F(SimFixture, LoopOrderAndQuitAfterCurrentCycle)
{
    ASSERT_TRUE(sim);
    EXPECT_EQ("/sys/server/simulation/", sim->GetFullPath());
    ASSERT_TRUE(sim->InitControlNode("test/Recorder", "rec"));
    std::vector<std::string> steps;
    // std::to_string(0.02f) gives "0.020000", which is cut to "0.02".
    sim->SetStepHook([&](float dt) { gCalls.push_back("step " + std::to_string(dt).substr(0, 4)); });
    sim->SetSimStep(0.02f);
    sim->Run();
    // Each cycle runs start, sense, act, one physics step of 0.02, then end. The Quit raised
    // during the second act still lets that cycle's step and end run.
    EXPECT_EQ((std::vector<std::string>{"rec:init", "rec:start", "rec:sense", "rec:act", "step 0.02", "rec:end",
                                        "rec:start", "rec:sense", "rec:act", "step 0.02", "rec:end", "rec:done"}),
              gCalls);
    EXPECT_EQ(2, sim->GetCycle());
    // node time is the server's time at its last ActAgent
    EXPECT_FLOAT_EQ(0.02f, sim->GetControlNode("rec")->GetTime());
    // Two steps of 0.02 s give 0.04.
    EXPECT_FLOAT_EQ(0.04f, sim->GetTime());
}

TEST_F(SimFixture, NodeAheadOfServerSkipsItsCycle)
{
    ASSERT_TRUE(sim->InitControlNode("test/Recorder", "rec"));
    boost::shared_ptr<oxygen::SimControlNode> rec = sim->GetControlNode("rec");
    rec->SetTime(0.05f);  // more than 0.005 s ahead of 0
    sim->SetSimStep(0.02f);
    sim->SetMaxCycles(2);
    sim->Run();
    // Only init and done appear: while the node stays ahead of the server, every per-cycle
    // callback is skipped for it.
    EXPECT_EQ((std::vector<std::string>{"rec:init", "rec:done"}), gCalls);
}

TEST_F(SimFixture, InitControlNodeReplacesAndUnlinks)
{
    ASSERT_TRUE(sim->InitControlNode("test/Recorder", "rec"));
    boost::shared_ptr<oxygen::SimControlNode> first = sim->GetControlNode("rec");
    ASSERT_TRUE(sim->InitControlNode("test/Recorder", "rec"));
    EXPECT_NE(first, sim->GetControlNode("rec"));
    // InitControlNode itself calls no InitSimulation, since init comes only from Run. The log
    // therefore holds just the unlink of the replaced node.
    EXPECT_EQ(std::vector<std::string>{"rec:unlink"}, gCalls);
    EXPECT_EQ(1u, sim->GetChildren().size());
    // A class path that was never registered makes creation fail.
    EXPECT_FALSE(sim->InitControlNode("test/NoSuchClass", "other"));
}
