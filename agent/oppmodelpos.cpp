// Stand points and direction pairs for the goalkeeper, the defenders and
// the passer, and the one-step detour around an opponent.
#include "oppmodel.h"
#include "oppmodelutil.h"
#include "worldmodel.h"
#include "../utils/geometry.h"

#include <iostream>
#include <map>

using salt::Vector2f;
using salt::Vector3f;
using namespace oppmodel;

// Stand point between the ball and our goal. A point is placed on the ball's line to each post,
// 0.8 m short of the nearer post's distance, and the midpoint of the two is returned. Posts 3 m
// and 4 m away give 2.2 m on both lines.
Vector2f OppModel::GetBlockPos()
{
    if (mWM.get() == nullptr) return Vector2f(0, 0);
    const Vector2f ball = XY(mWM->GetVisionObjectLocalPos(BALL));

    VisionObject first, second;
    GetOurGoal(first, second);
    const Vector2f p1 = XY(mWM->GetVisionObjectLocalPos(first));
    std::cout << "+++++++++++++++++++" << p1.x() << " " << p1.y() << std::endl;
    const Vector2f p2 = XY(mWM->GetVisionObjectLocalPos(second));

    const float d1 = (p1 - ball).Length();
    const float d2 = (p2 - ball).Length();
    const float dis = static_cast<float>(static_cast<double>(d1 < d2 ? d1 : d2) - 0.8);

    // a ball exactly on a post gives no direction to it: that point stays at the ball
    const Vector2f point1 = ball + (p1 - ball).Normalized() * dis;
    const Vector2f point2 = ball + (p2 - ball).Normalized() * dis;
    return (point1 + point2) * 0.5f;
}

// Returns a point on the line from our goal centre to half a metre goal-side of the opponent
// nearest the ball. It sits at fraction ratio of that distance, but never closer than minradius to
// the goal centre.
Vector2f OppModel::GetDefendPos(float ratio, float minradius)
{
    if (mWM.get() == nullptr) return Vector2f(0, 0);
    const Vector2f oppPos = mWM->CastPosInLocalToWorld(XY(GetOppNearBall()));
    const Vector2f target = oppPos + mWM->FlipView(Vector2f(-0.5f, 0));
    const Vector2f goal = mWM->FlipView(Vector2f(-10.5f, 0));
    const Vector2f myPos = mWM->GetMyPos2f();

    // A team-mate within 0.6 m of the line from me to that opponent already stands in its path.
    bool mateOnPath = false;
    for (int n = 1; n <= 9; ++n)
    {
        if (n == mWM->mGameState.unum) continue;
        if (IsObjectInTheWay(XY(Entry(mWM->mTeammatePos, n - 1)), myPos, oppPos, 0.6f))
        {
            mateOnPath = true;
            break;
        }
    }

    // Ratio 1 puts the stand point right at the target, in front of the attacker.
    if (AreEnemyAttacking() && !mateOnPath) ratio = 1.0f;

    const Vector2f v = (target - goal) * ratio;
    const float len = v.Length();
    // Target 3 m from the goal with ratio 0.5 and minradius 2 gives 1.5 m, raised to 2 m along the
    // same direction.
    if (len < minradius)
    {
        // with no direction from the goal centre, step straight up the field
        const Vector2f dir = len > 0.0f ? v / len : mWM->FlipView(Vector2f(1, 0));
        return goal + dir * minradius;
    }
    return goal + v;
}

// Team-mates more than 2.4 m nearer the opponent goal line than me, at a
// distance in [minDist, maxDist], with no opponent on the pass line.
bool OppModel::CollectReceivers(const Vector2f& myPos, float minDist, float maxDist, int* nums, Vector2f* pos,
                                int& count)
{
    count = 0;
    Vector2f from = myPos;
    for (int n = 1; n <= 9; ++n)
    {
        if (n == mWM->mGameState.unum) continue;
        Vector2f m = XY(Entry(mWM->mTeammatePos, n - 1));
        const float dist = (m - myPos).Length();
        if (!(mWM->FlipView(m - myPos).x() > 2.4f)) continue;
        if (!(dist >= minDist && dist <= maxDist)) continue;
        // IsOppBlockPass takes non-const references, hence the copy of myPos in from.
        if (IsOppBlockPass(from, m)) continue;
        // My own number is skipped, so at most 8 entries are written; callers pass arrays of 9.
        nums[count] = n;
        pos[count] = m;
        ++count;
    }
    return count > 0;
}

// Clearing direction toward the least threatened receiver 2 to 7 m away whose summed threat is
// below two thirds of mine. With no such receiver it uses the world angle FlipView(0). The pair is
// that direction with x shifted by -0.4 and +0.4.
void OppModel::GetDefenceShootDir(Vector2f& dir1, Vector2f& dir2)
{
    if (mWM.get() == nullptr) return;
    Vector2f myPos = mWM->GetMyPos2f();
    Vector2f goal = mWM->FlipView(Vector2f(10.5f, 0));
    const float myThr = SumThreatVal(myPos, goal);

    int nums[9];
    Vector2f pos[9];
    int count = 0;
    CollectReceivers(myPos, 2.0f, 7.0f, nums, pos, count);

    std::map<float, Vector2f> free;
    for (int i = 0; i < count; ++i)
    {
        const float th = SumThreatVal(pos[i], goal);
        // The map keeps receivers in increasing threat, so begin() is the least threatened, and
        // equal threats overwrite one another. A threat of 30 for me admits receivers below 20.
        if (myThr > 1.5f * th) free[th] = XY(Entry(mWM->mTeammateLocalPos, nums[i] - 1));
    }

    if (!free.empty())
        dir1 = dir2 = free.begin()->second;
    else
        dir1 = dir2 = mWM->CastAngleInWorldToLocalVec(mWM->FlipView(0.0f));

    // Shifting only x widens the single direction into a sector, whose edges TurnToClockWise then
    // orders.
    dir1.x() -= 0.4f;
    dir2.x() += 0.4f;
    TurnToClockWise(dir1, dir2);
}

// Works like GetDefenceShootDir, but only when my threat is at least 30, with receivers 3 to 6.5 m
// away and a 0.6 widening. It returns false, leaving dir1 and dir2 untouched, when any condition
// fails.
bool OppModel::GetPassShootDir(Vector2f& dir1, Vector2f& dir2)
{
    if (mWM.get() == nullptr) return false;
    Vector2f myPos = mWM->GetMyPos2f();
    Vector2f goal = mWM->FlipView(Vector2f(10.5f, 0));
    const float myThr = SumThreatVal(myPos, goal);
    if (myThr < 30.0f) return false;

    int nums[9];
    Vector2f pos[9];
    int count = 0;
    if (!CollectReceivers(myPos, 3.0f, 6.5f, nums, pos, count)) return false;

    // nums[0] is set here because CollectReceivers reported at least one receiver.
    std::cout << "ReceiverPos " << nums[0] << " = " << pos[0].x() << " " << pos[0].y() << std::endl;

    std::map<float, Vector2f> free;
    for (int i = 0; i < count; ++i)
    {
        const float th = SumThreatVal(pos[i], goal);
        if (myThr > 1.5f * th) free[th] = XY(Entry(mWM->mTeammateLocalPos, nums[i] - 1));
    }
    if (free.empty()) return false;

    dir1 = dir2 = free.begin()->second;
    std::cout << "recieverpos" << dir2.x() << " " << dir2.y() << std::endl;

    dir1.x() -= 0.6f;
    dir2.x() += 0.6f;
    TurnToClockWise(dir1, dir2);
    return true;
}

// One-step detour. When GetObstacle reports an obstacle at my position, it returns in the torso
// frame the first of eight points 0.8 m around me, nearest the ball first, that reports none. A
// result of (0, 0) means no detour, which ShouldAstar relies on.
Vector2f OppModel::Astar()
{
    if (mWM.get() == nullptr) return Vector2f(0, 0);
    Vector2f me = mWM->GetMyPos2f();
    const Vector2f ball = XY(mWM->GetBallPos(0));
    if (!GetObstacle(me)) return Vector2f(0, 0);

    const float x = me.x(), y = me.y(), s = 0.8f;
    const Vector2f around[8] = {Vector2f(x + s, y),     Vector2f(x - s, y),     Vector2f(x - s, y + s),
                                Vector2f(x - s, y - s), Vector2f(x, y - s),     Vector2f(x + s, y - s),
                                Vector2f(x + s, y + s), Vector2f(x, y + s)};
    std::map<float, Vector2f> byDist;
    // Neighbours at equal distance from the ball share a key, and only the last one stays.
    for (const Vector2f& p : around) byDist[(p - ball).Length()] = p;

    int tried = 0;
    // At most seven are tried, so the neighbour farthest from the ball is never used.
    for (std::map<float, Vector2f>::iterator it = byDist.begin(); it != byDist.end() && tried < 7; ++it, ++tried)
    {
        Vector2f p = it->second;
        std::cout << "bestpoint" << p.x() << " " << p.y() << std::endl;
        if (!GetObstacle(p)) return mWM->CastPosInWorldToLocal(p);
    }
    return Vector2f(0, 0);
}
