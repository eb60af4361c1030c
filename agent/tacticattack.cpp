// Attack-mode tactics of numbers 1 to 4: the player nearest the ball's
// stop position attacks, the others support beside the ball; goal-kick
// spots for numbers 1 to 3.
#include "tactic.h"
#include "oppmodel.h"
#include "worldmodel.h"
#include "../skill/action.h"
#include "../utils/geometry.h"

#include <cmath>

using salt::Vector2f;

namespace
{
// Walk to world point p facing world heading h.
const ActionPair SupportWalk(WorldModel& wm, const Vector2f& p, float h)
{
    return MAP(ACTION_WALK_TO, WalkToParam(wm.CastPosInWorldToLocal(p), h, wm.CastAngleInWorldToLocalVec(h),
                                           WALK_TO_POINT, false, Vector2f(-1, 1)));
}

bool Within5cm(const Vector2f& a, const Vector2f& b) { return static_cast<double>((a - b).Length()) < 0.05; }

struct GoalKickRow
{
    TPlayMode mode;
    TTeamIndex side;
    bool own;   // our goal kick
    Vector2f n; // where the nearest waits on theirs
    Vector2f p1, p2;
    float heading;
};

// Single-precision values one step above 6.1 and 3.5.
const float kOwnKickX = 6.1000004f;
const float kTheirKickX = 3.5000002f;

const GoalKickRow kGoalKickRows[] = {
    {PM_GOAL_KICK_LEFT, TI_LEFT, true, Vector2f(0, 0), Vector2f(-kOwnKickX, 2), Vector2f(-4.6f, -2), 0},
    {PM_GOAL_KICK_LEFT, TI_RIGHT, false, Vector2f(-3.7f, 0), Vector2f(-kTheirKickX, 2), Vector2f(-4.6f, -2), 180},
    {PM_GOAL_KICK_RIGHT, TI_RIGHT, true, Vector2f(0, 0), Vector2f(kOwnKickX, 2), Vector2f(4.6f, -2), 180},
    {PM_GOAL_KICK_RIGHT, TI_LEFT, false, Vector2f(3.7f, 0), Vector2f(kTheirKickX, 2), Vector2f(4.6f, -2), 0},
};
} // namespace

const ActionPair Tactic::AttackTactic()
{
    const Vector2f s = mWM->GetBallStopPos();
    mInterceptPrior.clear();
    for (int i = 1; i <= 9; ++i)
    {
        const float d = (MakeVector2f(mWM->GetTeammatePos(i - 1)) - s).Length();
        // a NaN key would break the map's ordering
        if (!std::isfinite(d)) continue;
        mInterceptPrior[d] = i;
    }

    if (mInterceptPrior.empty() || mInterceptPrior.begin()->second != mWM->mGameState.unum) return SubAttack();

    if (ShouldShoot2()) return Shoot(Vector2f(0, 0), Vector2f(0, 0));
    if (ShouldDribble(0)) return Dribble();
    return Pass();
}

const ActionPair Tactic::SubAttack()
{
    const TTeamIndex side = mWM->mGameState.team_index;
    const Vector2f s = mWM->GetBallStopPos();
    const Vector2f my = mWM->GetMyPos2f();
    const double sy = s.y();

    const float h = side == TI_RIGHT ? 180 : 0;
    const float x = side == TI_LEFT ? s.x() - 0.4f : s.x() + 0.4f;
    const Vector2f a(x, sy < 2.4 && s.y() >= -4 ? s.y() + 0.8f : 3.7f);
    const Vector2f b(x, sy > -2.4 && s.y() <= 4 ? s.y() - 0.8f : -3.7f);

    Vector2f t = (my - b).Length() > (my - a).Length() ? a : b;

    const Vector2f second = mOppModel->GetMateSecondNearBallPos();
    const Vector2f third = mOppModel->GetMateThirdNearBallPos();
    if (Within5cm(my, second) && !((third - t).Length() > (my - t).Length())) t = t == a ? b : a;
    if (Within5cm(my, third) && !((second - t).Length() > (my - t).Length())) t = t == a ? b : a;

    return SupportWalk(*mWM, t, h);
}

const ActionPair Tactic::GoalKickTactic()
{
    const TPlayMode mode = mWM->mGameState.play_mode;
    // before the side is known the team plays as the left-hand team
    const TTeamIndex side = mWM->mGameState.team_index == TI_RIGHT ? TI_RIGHT : TI_LEFT;

    const GoalKickRow* row = nullptr;
    for (const GoalKickRow& r : kGoalKickRows)
        if (r.mode == mode && r.side == side) row = &r;
    // only called at goal kicks; elsewhere play as in normal play
    if (row == nullptr) return AttackTactic();

    const Vector2f my = mWM->GetMyPos2f();
    const Vector2f first = mOppModel->GetMateMostNearBallPos();
    const Vector2f second = mOppModel->GetMateSecondNearBallPos();
    const Vector2f third = mOppModel->GetMateThirdNearBallPos();
    const bool firstRow = row == &kGoalKickRows[0];

    const bool isFirst = firstRow ? Within5cm(my, first) : my == first;
    if (isFirst) return row->own ? AttackTactic() : SupportWalk(*mWM, row->n, row->heading);

    const bool isSecond = firstRow ? Within5cm(my, second) : my == second;
    const Vector2f& other = isSecond ? third : second;
    const float myDist = (my - row->p1).Length();
    if ((other - row->p1).Length() < myDist) return SupportWalk(*mWM, row->p2, row->heading);
    return SupportWalk(*mWM, row->p1, row->heading);
}
