// One world model cycle on recorded perception messages.
#include "tests/support/testdata.h"
#include "tests/agent/worldmodel_testenv.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <vector>

namespace
{
std::vector<std::string> LoadMessages(const std::string& file)
{
    return ReadTestDataLines(file);
}

// Cycles through a recording: vision every third message, as on the server.
void BM_WorldModelUpdate(benchmark::State& state)
{
    const std::vector<std::string> messages = LoadMessages("perception-playon-start.txt");
    if (messages.empty())
    {
        state.SkipWithError("no recording");
        return;
    }
    QuietLog quiet;
    boost::shared_ptr<WorldModel> wm = NewWorldModel();
    size_t i = 0;
    for (auto _ : state)
    {
        wm->Update(messages[i]);
        if (++i == messages.size()) i = 0;
    }
}
BENCHMARK(BM_WorldModelUpdate);

// A message that carries vision, every cycle.
void BM_WorldModelUpdateWithVision(benchmark::State& state)
{
    std::vector<std::string> messages = LoadMessages("perception-playon-start.txt");
    std::string vision;
    for (const std::string& m : messages)
        if (m.find("(See") != std::string::npos && m.size() > vision.size()) vision = m;
    if (vision.empty())
    {
        state.SkipWithError("no vision message");
        return;
    }
    QuietLog quiet;
    boost::shared_ptr<WorldModel> wm = NewWorldModel();
    for (auto _ : state) wm->Update(vision);
}
BENCHMARK(BM_WorldModelUpdateWithVision);
} // namespace

