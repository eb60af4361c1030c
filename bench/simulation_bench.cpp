// One step of the in-process simulation: the robot standing, and the ball.
#include "control/main.h"
#include "framework/oxygen/body.h"
#include "framework/oxygen/gamecontrolserver.h"
#include "framework/oxygen/scene.h"
#include "framework/zeitgeist/core.h"
#include "plugin/plugin.h"

#include <benchmark/benchmark.h>

#include <memory>

static void BM_SimulationStepRobotAndBall(benchmark::State& state)
{
    std::unique_ptr<SimSpark> app(new SimSpark("../../"));
    app->mPlugin.reset(new plugin::Plugin(app->GetZeitgeist()));
    char name[] = "orvex";
    char* argv[] = {name};
    if (!app->Init(1, argv))
    {
        state.SkipWithError("start-up failed");
        return;
    }
    boost::shared_ptr<oxygen::GameControlServer> gcs = app->GetSimulationServer()->GetGameControlServer();
    if (gcs.get() == nullptr || !gcs->AgentConnect(1) ||
        !gcs->GetAgentAspect(1)->ImportScene("rsg/agent/nao/nao.rsg", zeitgeist::ParameterList()))
    {
        state.SkipWithError("no robot");
        return;
    }
    boost::shared_ptr<oxygen::Scene> scene = boost::dynamic_pointer_cast<oxygen::Scene>(app->GetCore()->Get("/usr/scene"));
    boost::shared_ptr<oxygen::Body> ball =
        boost::dynamic_pointer_cast<oxygen::Body>(app->GetCore()->Get("/usr/scene/Ball/physics"));
    // the ball rolls into the robot's feet now and then
    ball->SetPosition(salt::Vector3f(0.0f, -0.6f, 0.042f));
    ball->SetVelocity(salt::Vector3f(0.0f, -1.0f, 0.0f));
    for (auto _ : state)
    {
        scene->Step(0.02f);
    }
    benchmark::DoNotOptimize(ball->GetPosition());
}
BENCHMARK(BM_SimulationStepRobotAndBall)->Unit(benchmark::kMicrosecond);

// Weak, so that a benchmark file with its own main takes precedence when
// all of them are linked into one program.
__attribute__((weak)) int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
