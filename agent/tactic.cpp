/*
 * Links the tactic node to the agent's world and opponent models and implements its predicates:
 * which goal posts to aim at, and whether to shoot, dribble or step around an obstacle. Each
 * predicate reads the models afresh and uses them directly, so OnLink must have found both models
 * first.
 */
#include "tactic.h"
#include "oppmodel.h"
#include "worldmodel.h"
#include "../framework/zeitgeist/core.h"
#include "../utils/agentdir.h"
#include "../utils/geometry.h"

#include <cmath>

using salt::Vector2f;
using salt::Vector3f;

Tactic::Tactic() : inleftflag(false), FollowInPos(0, 0) {}

Tactic::~Tactic() {}

void Tactic::OnLink()
{
    const std::string dir = AgentDirectory(*this);
    boost::shared_ptr<zeitgeist::Core> core = GetCore();
    mWM = boost::dynamic_pointer_cast<WorldModel>(core->Get(dir + "/worldmodel"));
    if (!mWM) LinkFailed("agent/tactic", "mWM");
    mOppModel = boost::dynamic_pointer_cast<OppModel>(core->Get(dir + "/oppmodel"));
    if (!mOppModel) LinkFailed("agent/tactic", "mOppModel");
}

void Tactic::OnUnlink() { mWM.reset(); }

void Tactic::GetOppGoal(VisionObject& goal1, VisionObject& goal2)
{
    // The team on the right aims at the goal objects named _L, the left team at those named _R.
    if (mWM->mGameState.team_index == TI_RIGHT)
    {
        goal1 = GOAL_2_L;
        goal2 = GOAL_1_L;
    }
    else
    {
        goal1 = GOAL_1_R;
        goal2 = GOAL_2_R;
    }
}

namespace
{
// Some opponent stands closer than 0.6 m to the torso.
bool OpponentAtHand(WorldModel& wm)
{
    for (unsigned int i = 0; i < 9; ++i)
        if (MakeVector2f(wm.GetOpponentLocalPos(i)).Length() < 0.6f) return true;
    return false;
}
} // namespace

bool Tactic::ShouldShoot()
{
    VisionObject goal1, goal2;
    GetOppGoal(goal1, goal2);
    const float d1 = MakeVector2f(mWM->GetVisionObjectLocalPos(goal1)).Length();
    const float d2 = MakeVector2f(mWM->GetVisionObjectLocalPos(goal2)).Length();
    // Shoots from 2.5 to 5 m: neither post nearer than 2.5 m, at least one nearer than 5 m, and no
    // opponent within 0.6 m. Posts at 3 and 6 m pass.
    if (d1 < 2.5f || d2 < 2.5f || OpponentAtHand(*mWM)) return false;
    return (d1 > 2.5f || d2 > 2.5f) && (d1 < 5.0f || d2 < 5.0f);
}

bool Tactic::ShouldShoot2()
{
    const int unum = mWM->mGameState.unum;
    if (unum < 1 || unum > 9) return false;

    const Vector2f ball = MakeVector2f(mWM->mVisionSenseMap[BALL].realPos);
    const Vector2f me = mWM->FlipView(MakeVector2f(mWM->GetTeammatePos(unum - 1)));

    // team-mates the world model does not place carry z < 0
    bool noFitReceiver = true;
    // A team-mate counts as a receiver when it is farther along the flipped x axis than me.
    for (unsigned int i = 0; i < 9; ++i)
    {
        const Vector3f mate = mWM->GetTeammatePos(i);
        if (mate.z() < 0) continue;
        if (mWM->FlipView(MakeVector2f(mate)).x() > me.x())
        {
            noFitReceiver = false;
            break;
        }
    }

    // Defence-region radius per shirt number: 3 for number 1, 11 for 5, 5 for 6, and 20 for any
    // other.
    const float r = unum == 1 ? 3.0f : unum == 5 ? 11.0f : unum == 6 ? 5.0f : 20.0f;
    const float depth = mOppModel->PosDepthInDefenceRegion(r, ball);
    if (OpponentAtHand(*mWM)) return false;
    // Shoots when the depth is within 0.2 of zero or some team-mate is ahead, but an opponent
    // within 0.6 m vetoes both.
    return std::fabs(static_cast<double>(depth)) < 0.2 || !noFitReceiver;
}

// Dribbles freely once the ball's stop point is past x 4 toward the opponent side. Otherwise it
// dribbles only if no placed opponent lies within 0.22 m of the 2 m path from that point along
// dirAngle.
bool Tactic::ShouldDribble(float dirAngle)
{
    const Vector2f stop = mWM->GetBallStopPos();
    const Vector2f end = stop + MakeVector2f(mWM->FlipView(dirAngle)) * 2.0f;

    const TTeamIndex side = mWM->mGameState.team_index;
    if ((side == TI_LEFT && stop.x() > 4) || (side == TI_RIGHT && stop.x() < -4)) return true;

    for (unsigned int i = 0; i < 9; ++i)
    {
        const Vector3f opp = mWM->GetOpponentPos(i);
        if (opp.z() < 0) continue;
        if (IsObjectInTheWay(MakeVector2f(opp), stop, end, 0.22f)) return false;
    }
    return true;
}

// Astar returns (0, 0) when no detour is needed or found.
bool Tactic::ShouldAstar() { return mOppModel->Astar().Length() > 0; }
