// One tactic per team role: keeper, centre forward (and its kick-in
// variant), defensive midfielder, centre back and the two side backs.
#include "tactic.h"
#include "oppmodel.h"
#include "worldmodel.h"
#include "../skill/action.h"
#include "../utils/geometry.h"
#include "../utils/smp_func.h"

using salt::Vector2f;

namespace
{
// Walk to a torso-frame point with the role tactics' error window.
const ActionPair WalkTo(const Vector2f& target, float dirAng, const Vector2f& dirVec)
{
    return MAP(ACTION_WALK_TO, WalkToParam(target, dirAng, dirVec, WALK_TO_POINT, false, Vector2f(-4, 4)));
}

// Angle in degrees at the torso between two torso-frame points; NaN when
// either point is at the torso.
float AngleAtTorso(const Vector2f& a, const Vector2f& b)
{
    float c = Dot(Vector2f(0, 0), a, b) / (b.Length() * a.Length());
    if (c > 1.0f)
        c = 1.0f;
    else if (c < -1.0f)
        c = -1.0f;
    return ACos(c);
}

struct RoleView
{
    Vector2f ball; // torso frame
    Vector2f bw;   // world
    int me;        // own uniform number
    int near[9];   // uniform numbers by distance to the ball
};

RoleView Look(WorldModel& wm, OppModel& om)
{
    RoleView v = RoleView(); // no numbers when the model cannot answer
    v.ball = MakeVector2f(wm.GetVisionObjectLocalPos(BALL));
    v.bw = MakeVector2f(wm.mVisionSenseMap[BALL].realPos);
    v.me = wm.mGameState.unum;
    om.GetMateNearPos(v.ball, v.near);
    return v;
}

// Some other team-mate stands within 0.6 m of my way to target.
bool MateInTheWay(WorldModel& wm, int me, const Vector2f& target)
{
    for (int n = 1; n <= 9; ++n)
    {
        if (n == me) continue;
        if (IsObjectInTheWay(MakeVector2f(wm.GetTeammateLocalPos(n - 1)), Vector2f(0, 0), target, 0.6f)) return true;
    }
    return false;
}

// Hero test of the centre back and side backs.
bool BackIsHero(WorldModel& wm, OppModel& om, const RoleView& v, const Vector2f& target)
{
    if (v.near[0] == v.me) return true;
    if (v.near[1] == v.me && om.ShouldIChangeMyRoleToCF()) return true;
    return !MateInTheWay(wm, v.me, target);
}

// Shoot into sector when the second shoot test passes, else dribble.
const ActionPair HeroAction(Tactic& t, const Vector2f& dir1, const Vector2f& dir2)
{
    if (t.ShouldShoot2()) return t.Shoot(dir1, dir2);
    return t.Dribble();
}

// Sector from the ball to the opponent posts narrowed to its widest gap.
void BestShootSector(Tactic& t, Vector2f& dir1, Vector2f& dir2)
{
    VisionObject g1, g2;
    t.GetOppGoal(g1, g2);
    const Vector2f ball = MakeVector2f(t.mWM->GetVisionObjectLocalPos(BALL));
    dir1 = MakeVector2f(t.mWM->GetVisionObjectLocalPos(g1)) - ball;
    dir2 = MakeVector2f(t.mWM->GetVisionObjectLocalPos(g2)) - ball;
    TurnToClockWise(dir1, dir2);
    t.mOppModel->GetBestShootAngles(dir1, dir2);
}

const ActionPair BestShootHero(Tactic& t)
{
    Vector2f d1, d2;
    BestShootSector(t, d1, d2);
    return HeroAction(t, d1, d2);
}

const ActionPair DefenceShootHero(Tactic& t)
{
    Vector2f d1, d2;
    t.mOppModel->GetDefenceShootDir(d1, d2);
    return HeroAction(t, d1, d2);
}
} // namespace

const ActionPair Tactic::GKTactic()
{
    const RoleView v = Look(*mWM, *mOppModel);
    const Vector2f blockPos = mOppModel->GetBlockPos();

    bool left = false;
    if (mOppModel->PosDepthInDefenceRegion(1.5f, v.bw) < 0 && mOppModel->ShouldIBlock(left))
        return MAP(ACTION_BLOCK, left ? 1.0f : -1.0f);

    if (mOppModel->PosDepthInDefenceRegion(2.5f, v.bw) > 0 && v.near[0] == v.me) return BestShootHero(*this);

    return WalkTo(blockPos, 0, v.ball);
}

const ActionPair Tactic::CFTactic()
{
    const RoleView v = Look(*mWM, *mOppModel);
    const float a = mWM->FlipView(0.0f);
    const bool deep = mOppModel->PosDepthInDefenceRegion(4.5f, v.bw) > 0;

    if (v.near[0] != v.me)
    {
        if (deep && (v.me == 2 || v.me == 3))
        {
            const Vector2f spot(-4.5f, v.me == 2 ? 2.5f : -2.5f);
            return WalkTo(mWM->CastPosInWorldToLocal(mWM->FlipView(spot)), 0, mWM->CastAngleInWorldToLocalVec(0));
        }
        return Assist();
    }

    if (deep) return DefenceShootHero(*this);
    if (ShouldShoot()) return Shoot(Vector2f(0, 0), Vector2f(0, 0));
    if (inleftflag)
    {
        inleftflag = false;
        return WalkTo(mWM->CastPosInWorldToLocal(FollowInPos), a, mWM->CastAngleInWorldToLocalVec(a));
    }
    return Dribble();
}

const ActionPair Tactic::CFinLEFT()
{
    inleftflag = true;
    const Vector2f bw = MakeVector2f(mWM->mVisionSenseMap[BALL].realPos);
    const float y = bw.y() > 0 ? bw.y() - 1.2f : bw.y() + 1.2f;
    const TPlayMode mode = mWM->mGameState.play_mode;
    const TTeamIndex side = mWM->mGameState.team_index;
    if (mode == PM_KickIn_Right && side == TI_LEFT)
        FollowInPos = Vector2f(bw.x() - 1.2f, y);
    else if (mode == PM_KickIn_Left && side == TI_RIGHT)
        FollowInPos = Vector2f(bw.x() + 1.2f, y);
    return CFTactic();
}

const ActionPair Tactic::CDMTactic()
{
    const RoleView v = Look(*mWM, *mOppModel);
    const bool hero = v.near[0] == v.me || (v.near[1] == v.me && mOppModel->ShouldIChangeMyRoleToCF());
    const float a = mWM->FlipView(0.0f);
    const Vector2f defendPos = mWM->CastPosInWorldToLocal(mOppModel->GetDefendPos(0.6f, 5));

    if (hero && mOppModel->PosDepthInDefenceRegion(41, v.bw) > 0) return DefenceShootHero(*this);
    return WalkTo(defendPos, a, mWM->CastAngleInWorldToLocalVec(a));
}

const ActionPair Tactic::CBTactic()
{
    Vector2f target = MakeVector2f(mOppModel->GetOppNearBall());
    const RoleView v = Look(*mWM, *mOppModel);
    if (target.x() == -30 && target.y() == -30) target = v.ball;
    const bool hero = BackIsHero(*mWM, *mOppModel, v, target);

    if (v.me == 7)
    {
        if (hero) return DefenceShootHero(*this);
        return WalkTo(mWM->CastPosInWorldToLocal(mOppModel->GetDefendPos(0.6f, 5.5f)), 0, v.ball);
    }

    // number 6, and any number that is not 7
    if (hero) return BestShootHero(*this);
    return WalkTo(mWM->CastPosInWorldToLocal(mWM->FlipView(Vector2f(-7.5f, 0))), 0, target);
}

namespace
{
// Side-back differences: home spot (left-team coordinates) and the sign
// that mirrors the side tests (+1 for number 8's side, -1 for number 9's).
const ActionPair SideBack(Tactic& t, const Vector2f& homeSpot, float side)
{
    WorldModel& wm = *t.mWM;
    OppModel& om = *t.mOppModel;

    const Vector2f m = MakeVector2f(om.GetOppNearPos(Vector2f(0, 0), nullptr));
    const Vector2f mw = wm.CastPosInLocalToWorld(m);
    const Vector2f b = MakeVector2f(om.GetOppNearBall());
    const RoleView v = Look(wm, om);

    const float theta1 = AngleAtTorso(v.ball, b);
    const float theta2 = AngleAtTorso(v.ball, m);
    const bool hero = BackIsHero(wm, om, v, b);

    const Vector2f home = wm.CastPosInWorldToLocal(wm.FlipView(homeSpot));
    const Vector2f f = wm.FlipView(v.bw);
    const Vector2f g = wm.FlipView(mw);

    // mirrored so that both tests read as number 8's
    const float fy = side * f.y();
    const float gy = side * g.y();

    if (f.x() < -4.5f && fy < 0.6f)
    {
        if (hero) return BestShootHero(t);
        if (theta2 > theta1) return WalkTo(Vector2f(m.x(), m.y() - 0.2f), 0, m);
        return WalkTo(home, 0, v.ball);
    }
    if (f.x() < -4.5f && fy > 0.6f && g.x() < -4 && gy < -0.6f) return WalkTo(Vector2f(m.x(), m.y() - 0.2f), 0, m);
    return WalkTo(home, 0, v.ball);
}
} // namespace

const ActionPair Tactic::SB1Tactic() { return SideBack(*this, Vector2f(-8.5f, -1.5f), 1.0f); }

const ActionPair Tactic::SB2Tactic() { return SideBack(*this, Vector2f(-8.5f, 1.5f), -1.0f); }
