/*
 * Times the opponent model's role rebuild and role query on one fixed scene. Scene fills the world
 * model with game state, nine team-mate and nine opponent positions and the ball, each in world
 * and local form. It then gives the world model to the OppModel, which both benchmarks read.
 */
#include "agent/oppmodel.h"
#include "agent/worldmodel.h"

#include <benchmark/benchmark.h>
#include <boost/shared_ptr.hpp>

namespace
{
// A world model in play with 9 team-mates and 9 opponents in view, the
// robot (number 4) in midfield facing the attack.
struct Scene
{
    Scene() : wm(new WorldModel), om(new OppModel)
    {
        wm->mGameState.team_index = TI_LEFT;
        wm->mGameState.play_mode = PM_PlayOn;
        wm->mGameState.unum = 4;
        wm->Rotation2D = salt::Vector2f(1, 0);
        const float mates[9][2] = {{-10, 0}, {-1, 0}, {-3, 2}, {-3, -2}, {-6, 0}, {-8, 0.5f}, {-4.5f, 3}, {-8, 3}, {-8, -3}};
        const float opps[9][2] = {{10, 0}, {1, 0.5f}, {3, 2}, {3, -2}, {6, 0}, {8, 0.5f}, {4.5f, 3}, {8, 3}, {8, -3}};
        const salt::Vector2f me(mates[3][0], mates[3][1]);
        for (int i = 0; i < 9; ++i)
        {
            wm->mTeammatePos[i] = salt::Vector3f(mates[i][0], mates[i][1], 0.35f);
            wm->mTeammateLocalPos[i] = Local(salt::Vector2f(mates[i][0], mates[i][1]), me);
            wm->mOpponentPos[i] = salt::Vector3f(opps[i][0], opps[i][1], 0.35f);
            wm->mOpponentLocalPos[i] = Local(salt::Vector2f(opps[i][0], opps[i][1]), me);
        }
        // Robot number 4 is index 3, its own entry, held at zero locally.
        wm->mTeammateLocalPos[3] = salt::Vector3f(0, 0, 0);
        salt::Vector3f ball(-0.5f, 0.2f, 0.04f);
        wm->SetBallPos(ball);
        wm->mVisionSenseMap[BALL].realPos = ball;
        wm->mVisionSenseMap[BALL].localPos = Local(salt::Vector2f(ball.x(), ball.y()), me);
        om->mWM = wm;
    }
    // Local x is minus the world y offset and local y is the world x offset: opponent (1, 0.5)
    // seen from (-3, -2) gives (-2.5, 4, 0).
    static salt::Vector3f Local(const salt::Vector2f& p, const salt::Vector2f& me)
    {
        return salt::Vector3f(-(p.y() - me.y()), p.x() - me.x(), 0);
    }
    boost::shared_ptr<WorldModel> wm;
    boost::shared_ptr<OppModel> om;
};
} // namespace

// The role table rebuild the think step runs at the end of every cycle.
static void BM_OppModelUpdateMateRole(benchmark::State& state)
{
    Scene s;
    for (auto _ : state)
    {
        s.om->UpdateMateRole(0, NOROLE);
        benchmark::DoNotOptimize(s.om->mRole);
    }
}
BENCHMARK(BM_OppModelUpdateMateRole);

static void BM_OppModelGetMyRole(benchmark::State& state)
{
    Scene s;
    for (auto _ : state) benchmark::DoNotOptimize(s.om->GetMyRole());
}
BENCHMARK(BM_OppModelGetMyRole);
