/*
 * Times leg inverse kinematics, for one leg and for both legs as in a walking cycle, and the svd
 * solver on a fixed 6x6 system. WalkPose takes the torso and foot matrices from one trajectory
 * moment before timing starts, so each loop times only the solver calls on reused outputs.
 */
#include "utils/geometry.h"
#include "utils/kinematics.h"
#include "utils/trajectory.h"

#include <benchmark/benchmark.h>
#include <boost/shared_ptr.hpp>

namespace
{
// Torso and foot poses of one walking moment, as the gait hands them over.
struct WalkPose
{
    WalkPose()
    {
        boost::shared_ptr<Trajectory> tr(new Trajectory);
        const float p[10] = {0, 0.04f, 0.11f, 0.022f, 0.055f, 0.02f, 0.02f, 0.23f, 0.14f, 8.0f};
        tr->SetParams(p);
        tr->General();
        // Time 0.16 of the generated trajectory fills torso, hold and move.
        tr->GetTrajectoryMatrix(0.16f, torso, hold, move, true);
    }
    salt::Matrix torso, hold, move;
};
} // namespace

static void BM_IKLegOneLeg(benchmark::State& state)
{
    WalkPose pose;
    boost::shared_ptr<Kinematics> k(new Kinematics);
    float q[6];
    for (auto _ : state)
    {
        bool ok = k->IK_leg(pose.torso, pose.hold, q, true);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_IKLegOneLeg);

static void BM_IKLegWalkCycle(benchmark::State& state)
{
    // both legs, as one walking cycle does
    WalkPose pose;
    boost::shared_ptr<Kinematics> k(new Kinematics);
    float ql[6], qr[6];
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(k->IK_leg(pose.torso, pose.hold, ql, true));
        benchmark::DoNotOptimize(k->IK_leg(pose.torso, pose.move, qr, false));
    }
}
BENCHMARK(BM_IKLegWalkCycle);

static void BM_Svd6x6(benchmark::State& state)
{
    float rows[6][6];
    float* A[6];
    for (int i = 0; i < 6; ++i)
    {
        // The diagonal is 2 plus 0.1(i+1)(j-2): row 0 has 1.8 on the diagonal and row 5 has 3.8.
        for (int j = 0; j < 6; ++j) rows[i][j] = (i == j ? 2.0f : 0.0f) + 0.1f * (i + 1) * (j - 2);
        // A holds pointers to the rows, the form passed to svd.
        A[i] = rows[i];
    }
    float B[6] = {0.01f, -0.02f, 0.005f, 0.1f, 0.0f, -0.03f};
    float X[6];
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(svd(X, A, B, 6, 6));
        benchmark::DoNotOptimize(X);
    }
}
BENCHMARK(BM_Svd6x6);

BENCHMARK_MAIN();
