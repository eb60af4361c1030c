// One full think step (world model update, decision, joint commands) on
// recorded perception messages.
#include "tests/support/testdata.h"
#include "agent/behavior.h"
#include "control/main.h"
#include "framework/zeitgeist/core.h"
#include "framework/zeitgeist/logserver.h"
#include "tests/framework/oxygen_testapp.h"
#include "utils/define.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> LoadMessages()
{
    return ReadTestDataLines("perception-playon-start.txt");
}

void BM_ThinkStep(benchmark::State& state)
{
    std::vector<std::string> msgs = LoadMessages();
    if (msgs.empty())
    {
        state.SkipWithError("no recorded perception messages");
        return;
    }
    OxygenTestApp env; // start-up and the robot, as the driver prepares it
    if (!env.started || !env.imported)
    {
        state.SkipWithError("start-up or robot import failed");
        return;
    }
    SimSpark& app = *env.app;
    boost::shared_ptr<Behavior> bh =
        boost::dynamic_pointer_cast<Behavior>(app.GetCore()->Get("/sys/server/orvex1/behavior"));

    // The per-step log and trace lines go nowhere while timing.
    std::ostringstream sink;
    std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
    // The first message is thought once outside the timed loop; the loop starts at index 1 and
    // wraps back to 1, never to 0.
    bh->Think(msgs[0]);

    std::vector<double> us;
    us.reserve(1 << 16);
    size_t i = 1;
    for (auto _ : state)
    {
        const std::string& m = msgs[i];
        // With three messages the order is 1, 2, 1, 2 and so on.
        i = i + 1 < msgs.size() ? i + 1 : 1;
        auto t0 = std::chrono::steady_clock::now();
        std::string r = bh->Think(m);
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(r);
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        // Emptied past 1 MiB so the captured output does not grow without bound.
        if (sink.tellp() > (1 << 20)) sink.str(std::string());
    }
    std::cout.rdbuf(old);
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    // Sorted samples give the median at size/2 and the 99th percentile at size*99/100, capped at
    // the last index: 50 samples use index 49 and 1000 use index 990.
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}
BENCHMARK(BM_ThinkStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
} // namespace

