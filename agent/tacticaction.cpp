/*
 * Turns tactic decisions into skill commands: walking to a point, approaching the ball to dribble
 * or kick, and kicking. Dribble and Shoot build a torso-frame sector, let the opponent model
 * narrow it, and ApproachBall places the walk target behind the ball on the sector's middle line.
 * Shoot keeps a process-wide flag between calls, so the kick is sent once the robot has reached
 * its spot and while it stays within 5 cm. Assist picks a support point around the ball by
 * side-forward rank, or plays the ball itself when this robot should become the centre forward.
 */
#include "tactic.h"
#include "oppmodel.h"
#include "worldmodel.h"
#include "../skill/action.h"
#include "../utils/geometry.h"
#include "../utils/smp_func.h"

#include <cmath>
#include <iostream>

using salt::Vector2f;
using salt::Vector3f;

namespace
{
// Set once the robot stood within kicking distance of its kick target; one
// for the whole process, shared by every call of Shoot.
bool kick_flag_distance = false;

// v, or the forward direction (0, 1) when v has no direction.
Vector2f Direction(const Vector2f& v)
{
    return IsFinite(v) && v.Length() > 0 ? v : Vector2f(0, 1);
}

Vector2f Unit(const Vector2f& v)
{
    const Vector2f d = Direction(v);
    return d / d.Length();
}

// Direction of v counter-clockwise from the torso's x axis, degrees.
float Heading(const Vector2f& vec)
{
    const Vector2f v = Direction(vec);
    // ACos of the cosine with the x axis gives 0 to 180 degrees, and the sign of y picks the half
    // plane; (0, -1) gives -90.
    const float h = ACos(Constrain(v.x() / v.Length(), -1, 1));
    return v.y() > 0 ? h : -h;
}

// Direction of v counter-clockwise from the torso's forward axis, degrees.
float Forward(const Vector2f& vec)
{
    const Vector2f v = Direction(vec);
    // ASin gives -90 to 90 from the forward axis, and for a vector behind the torso the angle is
    // mirrored past 180. For (-1, -1), f = 45 and the result is 180 - 45 = 135.
    const float f = ASin(Constrain(-v.x() / v.Length(), -1, 1));
    if (v.y() < 0) return (f > 0 ? 180.0f : -180.0f) - f;
    return f;
}

struct Approach
{
    Vector2f dirVec; // middle direction of the sector
    Vector2f errBnd; // sector edges relative to dirVec, degrees
    Vector2f dv;     // approach direction
    Vector2f target;
};

// Walk target back metres behind the ball point b on the approach line
// and side metres from that line toward the robot.
Approach ApproachBall(const Vector2f& e1, const Vector2f& e2, const Vector2f& b, float back, float side)
{
    Approach a;
    a.dirVec = Direction((e1 + e2) * 0.5f);
    const float h = Heading(a.dirVec);
    // Each bound is the middle heading minus the edge heading, so it gives an edge's offset from
    // dirVec.
    a.errBnd = Vector2f(h - Heading(e1), h - Heading(e2));
    const float theta = Forward(a.dirVec);
    // The approach runs straight ahead (0, 1) when theta, the middle direction's angle from
    // forward, lies strictly between the two bounds; otherwise it runs along the middle direction.
    a.dv = (a.errBnd.x() < theta && theta < a.errBnd.y()) ? Vector2f(0, 1) : a.dirVec;

    // foot of the perpendicular from the torso on the line through b along dv
    const float A = -a.dv.y(), Bl = a.dv.x();
    // A, Bl and C describe the line through b and b + dv; n is the foot of the perpendicular from
    // the torso origin onto that line.
    const float C = (b.y() + a.dv.y()) * b.x() - (b.x() + a.dv.x()) * b.y();
    Vector2f n = Vector2f(-A * C, -Bl * C) / (A * A + Bl * Bl);
    // With the torso on the line, n is zero, and a tiny fixed vector gives the side offset a
    // direction; a ball at (0, 0.5) approached along (0, 1) gives C = 0.
    if (!IsFinite(n) || n.Length() == 0) n = Vector2f(0.00001f, 0.00001f);

    // With back 0.19, side 0.065, ball (0.3, 0.5) and dv (0, 1): C = 0.3, n = (0.3, 0), and the
    // target is (0.235, 0.31).
    a.target = b - Unit(a.dv) * back - n / n.Length() * side;
    return a;
}

const ActionPair WalkPair(Vector2f target, Vector2f dir, eWalkToType type, Vector2f errBnd)
{
    // Non-finite inputs are replaced by fixed values before they reach the walk skill.
    if (!IsFinite(target)) target = Vector2f(0, 0);
    if (!IsFinite(dir)) dir = Vector2f(0, 1);
    if (!IsFinite(errBnd)) errBnd = Vector2f(-4, 4);
    return MAP(ACTION_WALK_TO, WalkToParam(target, 0, dir, type, false, errBnd));
}

const Vector2f kErrWindow(-4, 4);
} // namespace

const ActionPair Tactic::Dribble()
{
    const Vector2f ball = MakeVector2f(mWM->GetVisionObjectLocalPos(BALL));
    // A detour from Astar takes precedence over the dribble approach, still facing the ball.
    if (ShouldAstar()) return WalkPair(mOppModel->Astar(), ball, WALK_TO_POINT, kErrWindow);

    const Vector2f bw = MakeVector2f(mWM->mVisionSenseMap[BALL].realPos);
    Vector2f b = ball;
    // When vo_loc_num for the ball is 0, the ball's world position cast into the torso frame
    // replaces the local one.
    if (mWM->vo_loc_num[BALL] == 0) b = mWM->CastPosInWorldToLocal(bw);

    // When the ball is level with or behind the torso (y below 0.1), the aim point moves 0.35 m in
    // x toward the other side. When the ball is also within 0.1 m of the centre line, it first
    // moves 0.1 m that way and 0.25 m back.
    if (b.y() < 0.1f)
    {
        if (std::fabs(b.x()) < 0.1f)
        {
            b.y() -= 0.25f;
            b.x() += b.x() > 0 ? -0.1f : 0.1f;
        }
        b.x() += b.x() > 0 ? -0.35f : 0.35f;
    }
    else
    {
        const Vector2f f = mWM->FlipView(bw);
        // Unless the ball is both deep (flipped x at least 8.5) and wide (|y| at least 1), the aim
        // point moves ahead by 0.5 m, or by 0.1 m when the ball is more than 0.07 m off the centre
        // line.
        if (f.x() < 8.5f || std::fabs(f.y()) < 1.0f) b.y() += std::fabs(b.x()) < 0.07f ? 0.5f : 0.1f;
    }

    VisionObject goal1, goal2;
    GetOppGoal(goal1, goal2);
    Vector2f p1 = MakeVector2f(mWM->GetVisionObjectLocalPos(goal1));
    Vector2f p2 = MakeVector2f(mWM->GetVisionObjectLocalPos(goal2));
    const Vector2f span = p2 - p1;
    if (span.Length() == 0) std::cout << "Error tactic 693" << std::endl;

    // at the goal mouth: both posts moved 3 m out along the goal line's normal
    const Vector2f n(-span.y(), span.x());
    // A negative dot product means the two posts are more than 90 degrees apart as seen from the
    // torso.
    if (p1.Dot(p2) < 0 && n.Length() > 0)
    {
        p1 += n / n.Length() * 3.0f;
        p2 += n / n.Length() * 3.0f;
    }

    Vector2f e1 = p1 - b, e2 = p2 - b;
    // GetBestDribbleAngles may replace the goal sector, relative to the aim point, with a way past
    // an opponent straight ahead.
    mOppModel->GetBestDribbleAngles(e1, e2);
    const Approach a = ApproachBall(e1, e2, b, 0.19f, 0.065f);
    return WalkPair(a.target, a.dv, WALK_TO_DRIBBLE, a.errBnd);
}

const ActionPair Tactic::Shoot(salt::Vector2f dir1, salt::Vector2f dir2)
{
    Vector2f b = MakeVector2f(mWM->GetVisionObjectLocalPos(BALL));
    // The same ball-beside-torso shift as in Dribble, with 0.25 m sideways and, near the centre
    // line, 0.35 m back.
    if (b.y() < 0.1f)
    {
        if (std::fabs(b.x()) < 0.09f)
        {
            b.x() += b.x() > 0 ? -0.1f : 0.1f;
            b.y() -= 0.35f;
        }
        b.x() += b.x() > 0 ? -0.25f : 0.25f;
    }

    VisionObject goal1, goal2;
    GetOppGoal(goal1, goal2);
    const Vector2f p1 = MakeVector2f(mWM->GetVisionObjectLocalPos(goal1));
    const Vector2f p2 = MakeVector2f(mWM->GetVisionObjectLocalPos(goal2));
    const Vector2f span = p2 - p1;
    const Vector2f u = span.Length() > 0 ? span / span.Length() : Vector2f(0, 0);
    // Each edge aims 0.25 m inside its post along the goal line.
    Vector2f e1 = p1 + u * 0.25f - b;
    Vector2f e2 = p2 - u * 0.25f - b;

    const float given = dir1.Length() * dir2.Length();
    // Non-zero, finite dir1 and dir2 from the caller replace the goal sector; Assist passes zeros
    // for a shot at goal.
    if (given != 0 && std::isfinite(given))
    {
        e1 = dir1;
        e2 = dir2;
    }
    TurnToClockWise(e1, e2);
    mOppModel->GetBestShootAngles(e1, e2);
    const Approach a = ApproachBall(e1, e2, b, 0.21f, 0.075f);

    if (IsFinite(a.target))
    {
        const float dist = a.target.Length();
        // The flag is set once the robot has reached its desired position within 2.8 cm of the
        // target, and it stays set until the target moves beyond 5 cm. While it stays set, each
        // call sends the kick instead of walking.
        if (mWM->ReachedDesiredPos && dist < 0.028f) kick_flag_distance = true;
        if (kick_flag_distance)
        {
            // The kick parameter is -1 for a ball with x below 0, else 0.
            if (dist > 0.05f)
                kick_flag_distance = false;
            else
                return MAP(ACTION_KICK, b.x() < 0 ? -1 : 0);
        }
    }
    return WalkPair(a.target, a.dirVec, WALK_TO_KICK, a.errBnd);
}

const ActionPair Tactic::Pass()
{
    mOppModel->ShouldIPassLeft();
    const Vector2f ball = MakeVector2f(mWM->GetVisionObjectLocalPos(BALL));
    // The walk target is 0.18 m along +x from the ball; once the position is reached within 5.5
    // cm, kick -2 is sent.
    const Vector2f target(ball.x() + 0.18f, ball.y());
    if (IsFinite(target) && mWM->ReachedDesiredPos && target.Length() < 0.055f) return MAP(ACTION_KICK, -2);
    return WalkPair(target, Vector2f(0, 1), WALK_TO_KICK, kErrWindow);
}

const ActionPair Tactic::Assist()
{
    const Vector2f bw = MakeVector2f(mWM->mVisionSenseMap[BALL].realPos);
    const float fb = mWM->FlipView(bw).x();
    // Follow distances shrink as the ball nears our goal line, capped at 1.5 m and 2.4 m; a ball
    // at flipped x -9.8 gives 0.7 and 1.0 m.
    float followDis[3] = {std::fmin(std::fabs(-10.5f - fb), 1.5f), std::fmin(std::fabs(-10.8f - fb), 2.4f),
                          std::fmin(std::fabs(-10.8f - fb), 2.4f)};
    if (inleftflag)
    {
        followDis[0] = 1.6f;
        followDis[1] = followDis[2] = 2.6f;
    }
    // inleftflag widens the distances for one call only, since it is cleared at once.
    inleftflag = false;

    const Vector2f mypos = mWM->GetMyPos2f();
    const int myID = mWM->mGameState.unum;

    // side forwards ordered by distance to the left touch line of the attack
    int sfID[9];
    // sfID gets the side forwards and is then re-sorted by nearness to the touch line at y 9, or y
    // -9 for the right team.
    mOppModel->GetRoleIDs(SF, sfID);
    if (mWM->mGameState.team_index == TI_RIGHT)
        mOppModel->GetMateNearLine(Vector2f(10.5f, -9), Vector2f(-10.5f, -9), sfID);
    else
        mOppModel->GetMateNearLine(Vector2f(-10.5f, 9), Vector2f(10.5f, 9), sfID);

    // Support points sit straight behind the ball and diagonally behind on either side, in the
    // attack direction FlipView gives.
    const float angles[3] = {180, 135, -135};
    Vector2f point[3];
    for (int k = 0; k < 3; ++k)
    {
        const float a = Deg2Rad(angles[k]);
        point[k] = bw + mWM->FlipView(Vector2f(std::cos(a), std::sin(a)) * followDis[k]);
    }
    // pos, the midpoint of the two diagonal points, is the spot used below to pick the taker.
    const Vector2f pos = mWM->CastPosInWorldToLocal((point[1] + point[2]) / 2);
    // The first side forward takes the 135-degree point, the second the point straight behind, and
    // every other robot the -135-degree point.
    const Vector2f& mine = myID == sfID[0] ? point[1] : myID == sfID[1] ? point[0] : point[2];
    Vector2f followPos = mWM->CastPosInWorldToLocal(mine);

    // out of the shooting lane
    const Vector2f ball = MakeVector2f(mWM->GetVisionObjectLocalPos(BALL));
    // Within 2.5 m of the ball, a robot standing in the 60-degree wedge on either side of the
    // ball-to-goal line moves 3 m off to that side, perpendicular to the line.
    if (ball.Length() < 2.5f)
    {
        VisionObject goal1, goal2;
        GetOppGoal(goal1, goal2);
        const Vector2f goal =
            (MakeVector2f(mWM->GetVisionObjectLocalPos(goal1)) + MakeVector2f(mWM->GetVisionObjectLocalPos(goal2))) / 2;
        const Vector2f ball2Goal = Direction(goal - ball);
        const Vector2f v = ball * -1.0f;
        if (IsVecInBetween(RotZaxis(ball2Goal, 60), ball2Goal, v))
        {
            std::cout << "Go Left~~~~~~~~~~~~~~~~~~~~~~" << std::endl;
            followPos = ball + Unit(RotZaxis(ball2Goal, 90)) * 3.0f;
        }
        else if (IsVecInBetween(ball2Goal, RotZaxis(ball2Goal, -60), v))
        {
            std::cout << "Go Right~~~~~~~~~~~~~~~~~~~~~~" << std::endl;
            followPos = ball + Unit(RotZaxis(ball2Goal, -90)) * 3.0f;
        }
    }

    int nearBallID[9], nearPosID[9];
    mOppModel->GetMateNearPos(ball, nearBallID);
    mOppModel->GetMateNearPos(pos, nearPosID);
    // The taker is the team-mate nearest pos, or the second nearest when the nearest is also the
    // one nearest the ball.
    const bool taker = myID == nearPosID[0] || (myID == nearPosID[1] && nearPosID[0] == nearBallID[0]);

    if (taker)
    {
        const Vector2f m = MakeVector2f(mWM->GetTeammateLocalPos(nearBallID[0] - 1));
        if (IsObjectInTheWay(m, Vector2f(0, 0), followPos, 0.4f))
            followPos = m + mWM->CastVecInWorldToLocal(Vector2f(0, 1)) * 1.5f;
        // Once this robot should become the centre forward it plays the ball itself: a shot at
        // goal first, else a shot into a pass sector, else a dribble.
        if (mOppModel->ShouldIChangeMyRoleToCF())
        {
            if (ShouldShoot()) return Shoot(Vector2f(0, 0), Vector2f(0, 0));
            Vector2f d1(0, 0), d2(0, 0);
            if (mOppModel->GetPassShootDir(d1, d2)) return Shoot(d1, d2);
            return Dribble();
        }
        return WalkPair(followPos, ball, WALK_TO_POINT, kErrWindow);
    }

    const Vector2f r = mWM->FlipView(bw - mypos);
    const float dy = bw.y() - mypos.y();
    // A non-taker more than 3 m behind the ball, or ahead of it, along the attack axis and within
    // 3 m across steps 1 m along that axis toward the ball.
    if (r.x() > 3 && std::fabs(dy) < 3)
        return WalkPair(mWM->CastVecInWorldToLocal(mWM->FlipView(Vector2f(1, 0))), ball, WALK_TO_POINT, kErrWindow);
    if (r.x() < -3 && std::fabs(dy) < 3)
        return WalkPair(mWM->CastVecInWorldToLocal(mWM->FlipView(Vector2f(-1, 0))), ball, WALK_TO_POINT, kErrWindow);
    return WalkPair(followPos, ball, WALK_TO_POINT, kErrWindow);
}
