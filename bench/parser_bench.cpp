// Parsing one full perception message: the S-expression parser alone,
// and the world model's readers on top of it.
#include "tests/support/testdata.h"
#include "../tests/agent/worldmodel_testutil.h"

#include <benchmark/benchmark.h>

#include <fstream>

// Times the S-expression parser alone; the predicate list from each pass is released at the end of
// that iteration.
static void BM_SexpParse(benchmark::State& state)
{
    oxygen::SexpParser parser;
    const std::string message = FullPerceptionMessage();
    for (auto _ : state)
    {
        boost::shared_ptr<oxygen::PredicateList> list = parser.Parse(message);
        benchmark::DoNotOptimize(list.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * message.size()));
}
BENCHMARK(BM_SexpParse);

static void BM_WorldModelParseMessage(benchmark::State& state)
{
    WorldModelEnv env;
    const std::string message = FullPerceptionMessage();
    for (auto _ : state)
    {
        env.wm->ParseMessage(message);
        // ClobberMemory keeps the writes into the world model from being dropped as unobserved.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * message.size()));
}
BENCHMARK(BM_WorldModelParseMessage);

// A recorded message with vision and a team-mate.
static void BM_WorldModelParseRecorded(benchmark::State& state)
{
    // Read outside the timed loop; at(0) throws if the recording has no lines.
    const std::string message = ReadTestDataLines("perception-see-player.txt", 1).at(0);
    WorldModelEnv env;
    for (auto _ : state)
    {
        env.wm->ParseMessage(message);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * message.size()));
}
BENCHMARK(BM_WorldModelParseRecorded);

