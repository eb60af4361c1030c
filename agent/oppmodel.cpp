/*
 * Queries over the world model's team-mate and opponent position lists: nearest players, ordering
 * by distance to a point or a line, threat sums, pass blocking, goal blocking and team roles. Each
 * query checks the world model link and returns kPlayerFiller or a neutral value without it.
 * GetMyRole fixes numbers 1, 6, 8 and 9 and computes CF and CDM through ComputeCFAndCDM for the
 * others. UpdateMateRole writes the same kind of assignment for all nine numbers into mRole, and
 * GetRoleIDs reads that table, so its answer depends on the last UpdateMateRole call.
 */
#include "oppmodel.h"
#include "oppmodelutil.h"
#include "worldmodel.h"
#include "../framework/zeitgeist/core.h"
#include "../framework/zeitgeist/logserver.h"
#include "../framework/zeitgeist/node.h"
#include "../utils/agentdir.h"
#include "../utils/geometry.h"
#include "../utils/smp_func.h"

#include <cmath>
#include <iostream>

using salt::Vector2f;
using salt::Vector3f;
using namespace oppmodel;

OppModel::OppModel() : posleft(true)
{
    // Every role reads NOROLE until the first UpdateMateRole.
    for (RobotRole& r : mRole) r = NOROLE;
}

OppModel::~OppModel() {}

void OppModel::OnLink()
{
    // The link is cleared first, so a missing core or node leaves it null and is logged once.
    mWM.reset();
    boost::shared_ptr<zeitgeist::Core> core = GetCore();
    if (core.get() != nullptr)
        mWM = boost::dynamic_pointer_cast<WorldModel>(core->Get(AgentDirectory(*this) + "/worldmodel"));

    if (mWM.get() == nullptr) GetLog()->Error() << "(OppModel) Get WorldModel failed!" << std::endl;
}

void OppModel::OnUnlink() { mWM.reset(); }

// Nearest entry on x, y; ties go to the lower number.
Vector3f OppModel::NearestTo(const std::vector<Vector3f>& list, const Vector2f& pos, int* id) const
{
    int localId[9];
    // id is optional; the local buffer takes the ordering when the caller does not want it.
    if (id == nullptr) id = localId;

    float d[9];
    float best = 1000.0f;
    // The search starts at 1000, so if every entry is 1000 m or more away, or its distance is NaN,
    // the filler is returned.
    Vector3f result = kPlayerFiller;
    for (int k = 0; k < 9; ++k)
    {
        id[k] = k + 1;
        const Vector3f p = Entry(list, k);
        d[k] = (XY(p) - pos).Length();
        if (d[k] < best)
        {
            best = d[k];
            result = p;
        }
    }
    // SortIds reorders the numbers by the distances; callers take id[0] as the nearest.
    SortIds(d, id);
    return result;
}

Vector3f OppModel::GetOppNearPos(const Vector2f& pos, int* id)
{
    if (mWM.get() == nullptr) return kPlayerFiller;
    // pos must be in the same local frame as the local opponent list.
    return NearestTo(mWM->mOpponentLocalPos, pos, id);
}

Vector3f OppModel::GetMateNearPos(const Vector2f& pos, int* id)
{
    if (mWM.get() == nullptr) return kPlayerFiller;
    return NearestTo(mWM->mTeammateLocalPos, pos, id);
}

Vector3f OppModel::GetMateNearLine(const Vector2f& p1, const Vector2f& p2, int* id)
{
    if (mWM.get() == nullptr || id == nullptr) return kPlayerFiller;
    // A zero first entry means no candidate list was given, so all nine numbers are tried; a
    // caller list such as {2, 3, 4, 5, 7, 0, 0, 0, 0} limits the search.
    if (id[0] == 0)
        for (int k = 0; k < 9; ++k) id[k] = k + 1;

    float d[9];
    float best = 1000.0f;
    Vector3f result = kPlayerFiller;
    for (int k = 0; k < 9; ++k)
    {
        const int n = id[k];
        // empty (or unknown) slots stand far away in a fixed corner
        const Vector3f p = (n >= 1 && n <= 9) ? Entry(mWM->mTeammatePos, n - 1) : Vector3f(-30, -30, 0);
        // The distance to the line is taken unsigned, so mates on either side rank alike.
        d[k] = std::fabs(DistanceToLine(XY(p), p1, p2));
        if (d[k] < best)
        {
            best = d[k];
            result = p;
        }
    }
    SortIds(d, id);
    return result;
}

Vector3f OppModel::GetOppNearBall()
{
    if (mWM.get() == nullptr) return kPlayerFiller;
    return GetOppNearPos(XY(mWM->GetVisionObjectLocalPos(BALL)), nullptr);
}

Vector3f OppModel::GetOppForwardPos()
{
    if (mWM.get() == nullptr) return kPlayerFiller;
    const Vector3f o1 = Entry(mWM->mOpponentPos, 0);
    const Vector3f o2 = Entry(mWM->mOpponentPos, 1);
    // Only the first two opponent entries are compared: the larger x is taken for the right team,
    // the smaller x otherwise.
    if (mWM->mGameState.team_index == TI_RIGHT) return o1.x() > o2.x() ? o1 : o2;
    return o1.x() < o2.x() ? o1 : o2;
}

Vector3f OppModel::GetOppGoaliePos()
{
    if (mWM.get() == nullptr) return kPlayerFiller;
    // The goal is cast into the local frame to match the local opponent list.
    return GetOppNearPos(mWM->CastPosInWorldToLocal(mWM->GetOppGoal()), nullptr);
}

namespace
{
// Distances of team-mates 1 to 3 from the ball's stop position.
void MateBallDistances(WorldModel& wm, float d[3], Vector2f pos[3])
{
    // Only team-mates 1 to 3 are ranked, by distance from the ball's stop position.
    const Vector2f s = wm.GetBallStopPos();
    for (int i = 0; i < 3; ++i)
    {
        pos[i] = XY(Entry(wm.mTeammatePos, i));
        d[i] = (pos[i] - s).Length();
    }
}
} // namespace

Vector2f OppModel::GetMateMostNearBallPos()
{
    if (mWM.get() == nullptr) return XY(kPlayerFiller);
    float d[3];
    Vector2f p[3];
    MateBallDistances(*mWM, d, p);
    // Ties go to the lower index.
    if (d[0] <= d[1] && d[0] <= d[2]) return p[0];
    return d[1] <= d[2] ? p[1] : p[2];
}

Vector2f OppModel::GetMateSecondNearBallPos()
{
    if (mWM.get() == nullptr) return XY(kPlayerFiller);
    float d[3];
    Vector2f p[3];
    MateBallDistances(*mWM, d, p);
    const float m = Max(d[0], Max(d[1], d[2]));
    // The second nearest is the larger of the two that remain after dropping the farthest; e.g.
    // distances (2, 5, 3) drop 5 and return mate 3's position.
    if (d[0] == m) return d[1] > d[2] ? p[1] : p[2];
    if (d[1] == m) return d[0] > d[2] ? p[0] : p[2];
    return d[1] >= d[0] ? p[1] : p[0];
}

Vector2f OppModel::GetMateThirdNearBallPos()
{
    if (mWM.get() == nullptr) return XY(kPlayerFiller);
    float d[3];
    Vector2f p[3];
    MateBallDistances(*mWM, d, p);
    // This picks the farthest of the three; ties go to the lower index.
    if (d[0] >= d[1] && d[0] >= d[2]) return p[0];
    return d[1] >= d[2] ? p[1] : p[2];
}

float OppModel::GetThreatVal(Vector2f& pos, Vector2f& oppPos, Vector2f& TargetDir)
{
    float d = (oppPos - pos).Length();
    const float l = (TargetDir - pos).Length();

    float k;
    if (d < kMinThreatDist)
    {
        // an opponent on top of me blocks every direction
        d = kMinThreatDist;
        k = 1.0f;
    }
    else if (l == 0.0f)
    {
        // no direction to the target: neither ahead nor behind
        k = 0.0f;
    }
    else
    {
        // c is used as the cosine of the angle at pos between the opponent and the target; the
        // first clamp also turns NaN into -1.
        float c = Dot(pos, oppPos, TargetDir) / (d * l);
        if (!(c >= -1.0f)) c = -1.0f;
        if (c > 1.0f) c = 1.0f;
        const float a = ACos(c);
        k = Cos(a);
    }
    // Threat = 28 / ((1 - 0.7k) d); e.g. at d = 1 an opponent straight ahead (k = 1) gives about
    // 93.3 and one straight behind (k = -1) about 16.5.
    return 40.0f / ((1.0f - 0.7f * k) * d / 0.7f);
}

float OppModel::SumThreatVal(Vector2f& pos, Vector2f& TargetDir)
{
    if (mWM.get() == nullptr) return 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < 9; ++i)
    {
        Vector2f opp = XY(Entry(mWM->mOpponentPos, i));
        // Only opponents within 5 m are summed.
        if ((opp - pos).Length() < 5.0f) sum += GetThreatVal(pos, opp, TargetDir);
    }
    return sum;
}

bool OppModel::IsOppBlockPass(Vector2f& Pos1, Vector2f& Pos2)
{
    if (mWM.get() == nullptr) return false;
    for (int i = 0; i < 9; ++i)
        if (IsObjectInTheWay(XY(Entry(mWM->mOpponentPos, i)), Pos1, Pos2, 0.3f)) return true;
    return false;
}

void OppModel::GetOurGoal(VisionObject& goalleft, VisionObject& goalright)
{
    // Without a world model the left-team posts are chosen.
    if (mWM.get() != nullptr && mWM->mGameState.team_index == TI_RIGHT)
    {
        goalleft = GOAL_1_R;
        goalright = GOAL_2_R;
    }
    else
    {
        goalleft = GOAL_2_L;
        goalright = GOAL_1_L;
    }
}

bool OppModel::ShouldIBlock(bool& blockleft)
{
    if (mWM.get() == nullptr) return false;
    const Vector2f b = XY(mWM->GetVisionObjectLocalPos(BALL));
    const Vector2f v = XY(mWM->mBallLocalVel);

    VisionObject goalleft, goalright;
    GetOurGoal(goalleft, goalright);
    Vector2f g1 = XY(mWM->GetVisionObjectLocalPos(goalleft));
    Vector2f g2 = XY(mWM->GetVisionObjectLocalPos(goalright));
    TurnToClockWise(g1, g2);

    Vector2f toMe = -b;
    Vector2f vel = v;
    // blockleft records which way the ball's velocity turns from the direction of the ball toward
    // me.
    blockleft = !TurnToClockWise(toMe, vel);

    const float len = (g2 - g1).Length();
    if (len == 0.0f) return false; // no goal line to cross

    const Vector2f u = (g2 - g1) / len;
    // Each post is pushed 1 m outward along the goal line, widening the mouth to be guarded.
    const Vector2f e2 = g2 + u;
    const Vector2f e1 = g1 - u;

    // The ball's velocity must point between the widened posts as seen from the ball.
    if (!IsVecInBetween(e1 - b, e2 - b, v)) return false;

    Vector2f w1 = b - e2;
    // The second ray points from e2 to where the ball would be after moving three times its
    // velocity; the ball is taken to cross when the line direction to e1 lies between the two
    // rays.
    Vector2f w2 = b + v * 3.0f - e2;
    TurnToClockWise(w1, w2);
    return IsVecInBetween(w1, w2, e1 - e2);
}

float OppModel::PosDepthInDefenceRegion(float r, Vector2f realpos)
{
    if (mWM.get() == nullptr || !(r > 0.0f)) return -1.0f; // empty region

    VisionObject goalleft, goalright;
    GetOurGoal(goalleft, goalright);
    const Vector3f gl = mWM->mVisionSenseMap[goalleft].realPos;
    const Vector3f gr = mWM->mVisionSenseMap[goalright].realPos;
    const float a = gl.y();
    const float b = gr.y();
    const float h = (realpos - XY(gl)).Length();
    const float o = (realpos - XY(gr)).Length();
    const Vector2f f = mWM->FlipView(realpos);

    // Inside the posts' y band, depth is measured from the goal line at x = -10.5; e.g. r = 3 and
    // flipped x = -10 give (3 - 0.5) / 3 ≈ 0.83. Positive values lie inside the region and
    // negative ones outside.
    if (f.y() > Min(a, b) && f.y() < Max(a, b)) return (r - 10.5f - f.x()) / r;
    // Outside the band, the depth is taken from the post on the ball's side, using the unflipped
    // y.
    if (a * realpos.y() > 0) return (r - h) / r;
    if (b * realpos.y() > 0) return (r - o) / r;
    return -1.0f;
}

bool OppModel::ShouldIChangeMyRoleToCF()
{
    if (mWM.get() == nullptr) return false;
    const Vector2f b = XY(mWM->GetVisionObjectLocalPos(BALL));
    int id[9];
    GetMateNearPos(b, id);
    // The mate nearest the ball, counted as the current CF.
    const int cf = id[0];

    const bool fallen = mWM->IsPlayerFallDown(cf);
    const Vector2f p = XY(Entry(mWM->mTeammateLocalPos, cf - 1));
    const bool clear = b.y() > 0 && !IsObjectInTheWay(p, Vector2f(0, 0), b, 0.4f);
    // True only when that mate has fallen, the ball lies on the positive-y local side with no
    // object within 0.4 of my path to it, and the mate is more than 0.4 m from the ball.
    return fallen && clear && (p - b).Length() > 0.4f;
}

// World frame: an opponent nearer to point than the ball, ahead of point
// toward the ball and within 0.2 m of the line from point to the ball.
bool OppModel::GetObstacle(Vector2f& point)
{
    if (mWM.get() == nullptr) return false;
    const Vector2f ball = XY(mWM->GetBallPos(0));
    const float ballDist = (ball - point).Length();
    for (int i = 0; i < 9; ++i)
    {
        const Vector2f opp = XY(Entry(mWM->mOpponentPos, i));
        if (!((opp - point).Length() < ballDist)) continue;
        // Only opponents ahead of point toward the ball count.
        if (!(Dot(point, opp, ball) > 0)) continue;
        const float d = DistanceToLine(opp, point, ball);
        std::cout << "OppObDis2LineBp=" << d << std::endl;
        if (std::fabs(d) < 0.2f) return true;
    }
    return false;
}

bool OppModel::AreEnemyAttacking()
{
    if (mWM.get() == nullptr || mWM->mGameState.play_mode != PM_PlayOn) return false;
    const Vector2f b = XY(mWM->GetVisionObjectLocalPos(BALL));
    int id[9];
    const Vector2f mate = XY(GetMateNearPos(b, id));
    const Vector2f opp = XY(GetOppNearPos(b, id));
    return (mate - b).Length() > 0.8f && (opp - b).Length() < 0.8f;
}

void OppModel::ComputeCFAndCDM(int& cf, int& cdm)
{
    int id[9];
    GetMateNearPos(XY(mWM->GetVisionObjectLocalPos(BALL)), id);
    // CF is the mate nearest the ball among all nine.
    cf = id[0];

    int listA[9] = {2, 3, 4, 5, 7, 0, 0, 0, 0};
    int listB[9] = {2, 3, 4, 5, 7, 0, 0, 0, 0};
    GetMateNearLine(mWM->FlipView(Vector2f(-10.5f, 7)), mWM->FlipView(Vector2f(-10.5f, -7)), listA);
    GetMateNearLine(mWM->FlipView(Vector2f(-5.5f, 7)), mWM->FlipView(Vector2f(-5.5f, -7)), listB);

    const Vector2f f = mWM->FlipView(XY(mWM->mVisionSenseMap[BALL].realPos));
    // With the ball beyond flipped x = -5.5 the CDM is the candidate nearest our goal line;
    // otherwise the one nearest the line x = -5.5. If that candidate is the CF, the next one is
    // taken.
    const int* list = f.x() > -5.5f ? listA : listB;
    cdm = list[0] == cf ? list[1] : list[0];
}

RobotRole OppModel::GetMyRole()
{
    if (mWM.get() == nullptr) return NOROLE;
    const int unum = mWM->mGameState.unum;
    switch (unum)
    {
    case 1: return GK;
    case 6: return CB;
    case 8: return SB1;
    case 9: return SB2;
    default: break;
    }
    // Numbers 2, 3, 4, 5 and 7 fall through to the computed roles; e.g. number 2 nearest the ball
    // is CF.
    if (unum < 1 || unum > 9) return NOROLE;

    int cf, cdm;
    ComputeCFAndCDM(cf, cdm);
    if (unum == cf) return CF;
    if (unum == cdm) return CDM;
    return SF;
}

void OppModel::UpdateMateRole(int /*id*/, RobotRole /*role*/)
{
    for (RobotRole& r : mRole) r = SF;
    mRole[0] = GK;
    mRole[5] = CB;
    mRole[7] = SB1;
    mRole[8] = SB2;
    if (mWM.get() == nullptr) return;

    int cf, cdm;
    ComputeCFAndCDM(cf, cdm);
    // CF and CDM are written after the fixed roles, so a computed number 1, 6, 8 or 9 replaces its
    // fixed role in the table.
    if (cf >= 1 && cf <= 9) mRole[cf - 1] = CF;
    if (cdm >= 1 && cdm <= 9) mRole[cdm - 1] = CDM;
}

int OppModel::GetRoleIDs(RobotRole role, int* IDs)
{
    int count = 0;
    // IDs must hold nine entries; matching numbers are filled in ascending order and the rest stay
    // zero. E.g. SF at 3, 4 and 7 gives {3, 4, 7, 0, ...} and returns 3.
    for (int i = 0; i < 9; ++i) IDs[i] = 0;
    for (int n = 1; n <= 9; ++n)
        if (mRole[n - 1] == role) IDs[count++] = n;

    std::cout << "*********************DS:" << std::endl;
    for (int i = 0; i < 9; ++i) std::cout << " " << IDs[i];
    return count;
}
