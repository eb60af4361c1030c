// One walk-to cycle at a planning moment of a normal step: planning, the
// trajectory pose, both leg solutions, arms, head and the joint commands.
#include "skill/walkto.h"
#include "tests/skill/walk_testenv.h"
#include "tests/support/capture.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace
{
void BM_WalkToCycle(benchmark::State& state)
{
    WalkRig r;
    WalkTo& w = *r.walk;
    r.Place(0, 0, 0);
    r.wm->mBallPos.assign(1, salt::Vector3f(1, 0, 0));
    w.SetParam(WalkToParam(salt::Vector2f(8, 0), 0, salt::Vector2f(0, 1), WALK_TO_POINT, true, salt::Vector2f(0, 0)));
    r.StandInPreparePose();
    orvextest::Capture quiet;

    std::vector<double> us;
    us.reserve(1 << 16);
    for (auto _ : state)
    {
        // a new step begins: the gait is at its planning moment
        w.mTotalStep += 2;
        w.mPhase = Walk::NORMAL_STEP;
        w.mPhaseCycle = 6;
        w.mPhaseTime = 0.2;
        w.mPhaseStartCycle = static_cast<int>(++r.wm->CurrentCycle) - 3;
        auto t0 = std::chrono::steady_clock::now();
        w.StartCycle();
        w.Execute();
        std::string cmds = w.EndCycle();
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(cmds);
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        quiet.Clear();
    }
    if (!r.LegsCommanded() || w.mWalkState != WalkTo::FORWARD)
    {
        state.SkipWithError("the cycle did not walk");
        return;
    }
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
}
BENCHMARK(BM_WalkToCycle)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
} // namespace
