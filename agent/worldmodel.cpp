/*
 * Implements WorldModel's construction, its parser hookup, and the query and frame-conversion
 * helpers that tactics read each cycle. OnLink must run before any parsing, because it gets the
 * S-expression parser from the core and fills the name tables. The conversions between world and
 * torso frames share two pieces of state. One is Rotation2D, which holds the sine in x and the
 * cosine in y. The other is a reference landmark picked through vo_loc_num and mVisionSenseMap, so
 * the conversions only give sensible results after vision has set both. FlipView mirrors points
 * and headings for the right-hand team, so tactics can be written in left-team coordinates.
 */
#include "worldmodel.h"

#include "../framework/zeitgeist/core.h"
#include "../framework/zeitgeist/logserver.h"
#include "../utils/anglewrap.h"
#include "../utils/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

using namespace salt;

// Each player vector starts with 9 entries at (-30, 0, -1), which is off the field. Every
// mForceStand slot starts at 1.2, so the early sums in GetStandForce are not zero.
WorldModel::WorldModel()
    : CurrentCycle(-1), receive_vision_info(false), mSimTime(0), mLastSimTime(0),
      mGyroAngularVel(0, 0, 0), mBreakGoalPoint(0, 0, 0),
      mTeammatePos(9, Vector3f(-30, 0, -1)), mTeammateLocalPos(9, Vector3f(-30, 0, -1)),
      mOpponentPos(9, Vector3f(-30, 0, -1)), mOpponentLocalPos(9, Vector3f(-30, 0, -1)),
      SuccedGetingStepSize(false), ReachedDesiredPos(false), Rotation2D(0, 0)
{
    // All 100 entries are cleared, so no object counts as seen until a vision message marks it.
    std::fill(vo_loc_num, vo_loc_num + 100, 0);
    std::fill(mForceStand, mForceStand + 10, 1.2f);
}

WorldModel::~WorldModel() { mParser.reset(); }

void WorldModel::OnLink()
{
    boost::shared_ptr<zeitgeist::Core> core = GetCore();
    // dynamic_pointer_cast gives null when the created object is not a BaseParser, and that case
    // falls into the exit below.
    if (core.get() != nullptr) mParser = boost::dynamic_pointer_cast<oxygen::BaseParser>(core->New("SexpParser"));
    if (mParser.get() == nullptr)
    {
        std::cerr << "(WorldModel) fatal: assertion 'mParser' failed" << std::endl;
        std::exit(EXIT_FAILURE);
    }

    SetupJointIDMap();
    SetupVisionObjectMap();
    SetupRobotPartMatrixMap(0);
    SetupPlayModeMap();
}

Vector3f WorldModel::GetBallPos(unsigned int i) const
{
    // An index past the stored samples returns z = -100, below the field, so callers can tell that
    // the sample is missing.
    if (i >= mBallPos.size()) return Vector3f(0, 0, -100);
    return mBallPos[i];
}

Vector2f WorldModel::GetBallStopPos() const
{
    // The last point of the ball trace is used when there is one; otherwise the current ball
    // sample (index 0) is used.
    if (!mBallTracePos.empty()) return Vector2f(mBallTracePos.back().x(), mBallTracePos.back().y());
    Vector3f b = GetBallPos(0);
    return Vector2f(b.x(), b.y());
}

Vector2f WorldModel::GetOppGoal() const
{
    // The opponent goal centre is at +half the field length for the left team and -half for the
    // right. For example, a length of 30 gives (15, 0) or (-15, 0).
    float half = mGameState.fieldlength / 2;
    return mGameState.team_index == TI_RIGHT ? Vector2f(-half, 0) : Vector2f(half, 0);
}

bool WorldModel::IsBodySteady(float limit) const
{
    // Only the x and y gyro rates count, so turning about z alone never makes the body unsteady.
    return Vector2f(mGyroAngularVel.x(), mGyroAngularVel.y()).Length() < limit;
}

Vector3f WorldModel::FlipView(const Vector3f& v)
{
    if (mGameState.team_index != TI_RIGHT) return v;
    return Vector3f(-v.x(), -v.y(), v.z());
}

Vector2f WorldModel::FlipView(const Vector2f& v)
{
    if (mGameState.team_index != TI_RIGHT) return v;
    return Vector2f(-v.x(), -v.y());
}

float WorldModel::FlipView(float angle)
{
    if (mGameState.team_index != TI_RIGHT) return angle;
    // A non-finite angle is passed through unchanged. A finite one is turned by 180 and
    // normalised, so 30 becomes the normalised form of 210.
    if (!std::isfinite(angle)) return angle;
    return NormalizeAngleDeg(angle + 180.0f);
}

float WorldModel::GetStandForce()
{
    // Shifts the 10-slot history by one, dropping the oldest value, then stores this cycle's
    // summed foot z forces in slot 0. The sum of all ten is returned, so a change shows fully only
    // after 10 calls.
    for (int i = 9; i > 0; --i) mForceStand[i] = mForceStand[i - 1];
    mForceStand[0] = mLFForce.z() + mRFForce.z();
    float sum = 0;
    for (float f : mForceStand) sum += f;
    return sum;
}

void WorldModel::GetMyLastStepSize(Vector3f step)
{
    // A step within 1e-6 of the stored one counts as no new step: the flag is cleared and the
    // stored value is kept.
    if ((step - mLastStepSize).Length() < 1e-6f)
    {
        SuccedGetingStepSize = false;
        return;
    }
    mLastStepSize = step;
    SuccedGetingStepSize = true;
}

void WorldModel::IfReachedDesiredPos(bool reached) { ReachedDesiredPos = reached; }

Vector2f WorldModel::CastVecInWorldToLocal(Vector2f v)
{
    const float s = Rotation2D.x();
    const float c = Rotation2D.y();
    // Rotates v by the yaw held in Rotation2D. For example, s = 1 and c = 0 map (1, 0) to (0, 1).
    return Vector2f(c * v.x() - s * v.y(), s * v.x() + c * v.y());
}

Vector2f WorldModel::CastAngleInWorldToLocalVec(float angle)
{
    // Converts degrees to radians. A world heading of 90 becomes (0, 1), which is then rotated
    // into the torso frame.
    const float a = angle * 0.0174532f;
    return CastVecInWorldToLocal(Vector2f(std::cos(a), std::sin(a)));
}

VisionObject WorldModel::ReferenceFlag() const
{
    // Picks the first landmark index from FLAG_1_L to GOAL_2_R whose count is exactly 1.
    for (int vo = FLAG_1_L; vo <= GOAL_2_R; ++vo)
        if (vo_loc_num[vo] == 1) return static_cast<VisionObject>(vo);
    return FLAG_1_L;
}

Vector2f WorldModel::CastPosInWorldToLocal(Vector2f p)
{
    const VisionSense& f = mVisionSenseMap[ReferenceFlag()];
    // The point is taken relative to the landmark's world position, rotated into the torso frame,
    // then offset by where the landmark was seen in the torso frame.
    Vector2f d = CastVecInWorldToLocal(p - Vector2f(f.realPos.x(), f.realPos.y()));
    return d + Vector2f(f.localPos.x(), f.localPos.y());
}

Vector2f WorldModel::CastPosInLocalToWorld(Vector2f p)
{
    const VisionSense& f = mVisionSenseMap[ReferenceFlag()];
    const float s = Rotation2D.x();
    const float c = Rotation2D.y();
    Vector2f v = p - Vector2f(f.localPos.x(), f.localPos.y());
    // Uses the transposed rotation and swaps the offsets, so this undoes CastPosInWorldToLocal as
    // long as the landmark and Rotation2D are the same.
    return Vector2f(c * v.x() + s * v.y(), -s * v.x() + c * v.y()) + Vector2f(f.realPos.x(), f.realPos.y());
}

void WorldModel::SetBallPos(Vector3f& p)
{
    // Clearing the trace makes GetBallStopPos return p until a new trace is built.
    mBallPos.assign(1, p);
    mBallTracePos.clear();
}

Vector3f WorldModel::GetVisionObjectLocalPos(VisionObject vo) { return mVisionSenseMap[vo].localPos; }

bool WorldModel::IsPlayerFallDown(int unum)
{
    // an unknown team-mate number has no entries: never seen
    if (unum < 1 || unum > static_cast<int>(gTeamSize)) return true;
    // Each team-mate owns 5 vision entries starting at 5*unum+4; for unum 1 these are entries 9 to
    // 13. The player counts as fallen if the first entry is unseen, if the last two are both
    // unseen, or if the first is below 0.3 in the torso frame.
    const int head = 5 * unum + 4;
    if (vo_loc_num[head] == 0 || (vo_loc_num[head + 3] == 0 && vo_loc_num[head + 4] == 0)) return true;
    return mVisionSenseMap[static_cast<VisionObject>(head)].localPos.z() < 0.3f;
}

HingeJointSense WorldModel::GetHingeJointSense(JointID id) { return mHingeJointSenseMap[id]; }

Matrix WorldModel::GetRobotPartMatrix(RobotPart part) { return mRobotPartMatrixMap[part]; }

Vector3f WorldModel::GetRobotPartPos(RobotPart part) { return mRobotPartMatrixMap[part].Pos(); }

const Vector2f WorldModel::GetMyPos2f()
{
    Vector3f p = GetRobotPartPos(PART_BODY);
    return Vector2f(p.x(), p.y());
}

float WorldModel::GetRobotPartRotation(RobotPart part, int axis)
{
    const Matrix& m = mRobotPartMatrixMap[part];
    switch (axis)
    {
    // Converts radians to degrees. Any axis other than 0 to 2 is logged and returns 0.
    case 0: return static_cast<float>(GetMatrixRotateXRad(m) * 57.29577951308232);
    case 1: return static_cast<float>(GetMatrixRotateYRad(m) * 57.29577951308232);
    case 2: return static_cast<float>(GetMatrixRotateZRad(m) * 57.29577951308232);
    default: std::cerr << "(GetRobotPartRotation axis error)\n"; return 0;
    }
}

// The foot centre is stored in the foot frame, and the foot's pose maps it to world coordinates.
Vector3f WorldModel::GetLFCenterWorld() { return mRobotPartMatrixMap[PART_LFOOT].Transform(mLFCenter); }

Vector3f WorldModel::GetRFCenterWorld() { return mRobotPartMatrixMap[PART_RFOOT].Transform(mRFCenter); }
