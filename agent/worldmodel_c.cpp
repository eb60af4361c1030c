/*
 * Exposes WorldModel readings as script-callable functions registered with the zeitgeist class
 * system. Each FUNCTION reads its integer arguments from the parameter list, checks their count
 * and ranges, and returns a single float from the model. A wrong argument count, an unreadable
 * argument or an out-of-range index returns -1000 instead of a reading. DefineClass registers
 * every function by name, with Leaf as the base class.
 */
#include "worldmodel.h"
#include "../framework/zeitgeist/logserver.h"

namespace
{
const float kBad = -1000.0f;

// Reads exactly n integers, first to last; false on a wrong count or an
// unreadable argument.
bool ReadInts(const zeitgeist::ParameterList& in, int n, int* out)
{
    // The count must match exactly, so a call to getRobotPartPos with 3 arguments fails before any
    // argument is read.
    if (in.GetSize() != n) return false;
    zeitgeist::ParameterList::TVector_const_iterator it = in.begin();
    for (int i = 0; i < n; ++i)
        if (!in.AdvanceValue(it, out[i])) return false;
    return true;
}

bool IsAxis(int a) { return a >= 0 && a <= 2; }

// Component of v, or the bad-argument answer for an index outside 0..2.
float Component(const salt::Vector3f& v, int axis) { return IsAxis(axis) ? v[axis] : kBad; }
} // namespace

float WorldModel::GetRobotPartMatrix(RobotPart part, int ax, int bx) const
{
    // The pose is 4x4 and indexed column-major: row ax, column bx is m[ax + 4*bx], so row 0,
    // column 3 is m[12].
    if (part < PART_HEAD || part > PART_RFOOT || ax < 0 || ax > 3 || bx < 0 || bx > 3)
    {
        GetLog()->Error() << "(WorldModel) getRobotPartMatrix error!\n";
        return kBad;
    }
    TRobotPartMatrixMap::const_iterator it = mRobotPartMatrixMap.find(part);
    // A part that is in range but was never filled is reported as an error; find does not insert
    // an entry the way operator[] would.
    if (it == mRobotPartMatrixMap.end())
    {
        GetLog()->Error() << "(WorldModel) unknown robot part!" << std::endl;
        return kBad;
    }
    return it->second.m[ax + 4 * bx];
}

FUNCTION(WorldModel, getSimTime)
{
    (void)in;
    return obj->mSimTime;
}

FUNCTION(WorldModel, getMatchTime)
{
    (void)in;
    return obj->mGameState.match_time;
}

FUNCTION(WorldModel, getHJointAngle)
{
    int a[1];
    // The joint id is not range-checked here. GetHingeJointSense reads the map with operator[], so
    // an unknown id adds a default entry.
    if (!ReadInts(in, 1, a)) return kBad;
    return obj->GetHingeJointSense(JointID(a[0])).angle;
}

FUNCTION(WorldModel, getRobotPartPos)
{
    int a[2];
    if (!ReadInts(in, 2, a)) return kBad;
    // The part range is checked first because GetRobotPartPos reads the map with operator[], which
    // would insert an entry for an unknown part.
    if (a[0] < PART_HEAD || a[0] > PART_RFOOT) return kBad;
    return Component(obj->GetRobotPartPos(RobotPart(a[0])), a[1]);
}

FUNCTION(WorldModel, getRobotPartMatrix)
{
    int a[3];
    if (!ReadInts(in, 3, a)) return kBad;
    return obj->GetRobotPartMatrix(RobotPart(a[0]), a[1], a[2]);
}

FUNCTION(WorldModel, getRobotPartRotation)
{
    int a[2];
    if (!ReadInts(in, 2, a)) return kBad;
    if (a[0] < PART_HEAD || a[0] > PART_RFOOT) return kBad;
    return obj->GetRobotPartRotation(RobotPart(a[0]), a[1]);
}

FUNCTION(WorldModel, getBallPos)
{
    int a[2];
    if (!ReadInts(in, 2, a)) return kBad;
    // The first argument is the axis and the second is the sample index. A negative index is
    // rejected here; an index that is too large gets the z = -100 answer from GetBallPos.
    if (a[1] < 0) return kBad;
    return Component(obj->GetBallPos(static_cast<unsigned int>(a[1])), a[0]);
}

FUNCTION(WorldModel, getBallVel)
{
    int a[1];
    if (!ReadInts(in, 1, a)) return kBad;
    return Component(obj->GetBallVel(), a[0]);
}

FUNCTION(WorldModel, getGyroAngularVel)
{
    int a[1];
    if (!ReadInts(in, 1, a)) return kBad;
    return Component(obj->GetGyroAngularVel(), a[0]);
}

FUNCTION(WorldModel, getBreakGoalPoint)
{
    int a[1];
    if (!ReadInts(in, 1, a)) return kBad;
    return Component(obj->GetBreakGoalPoint(), a[0]);
}

FUNCTION(WorldModel, getMyPos)
{
    int a[1];
    if (!ReadInts(in, 1, a)) return kBad;
    // Only x (0) or y (1) exists in a 2D position.
    if (a[0] != 0 && a[0] != 1) return kBad;
    return obj->GetMyPos2f()[a[0]];
}

FUNCTION(WorldModel, getTeammatePos)
{
    // Team-mate numbers are 1-based and read as unsigned: number 1 reads entry 0. The upper bound
    // is the vector's size, which the constructor sets to 9.
    if (in.GetSize() != 2) return kBad;
    zeitgeist::ParameterList::TVector_const_iterator it = in.begin();
    unsigned int unum = 0;
    int index = 0;
    if (!in.AdvanceValue(it, unum) || !in.AdvanceValue(it, index)) return kBad;
    if (unum < 1 || unum > obj->mTeammatePos.size()) return kBad;
    return Component(obj->GetTeammatePos(unum - 1), index);
}

FUNCTION(WorldModel, getLFForce)
{
    int a[1];
    if (!ReadInts(in, 1, a)) return kBad;
    return Component(obj->GetLFForce(), a[0]);
}

FUNCTION(WorldModel, getRFForce)
{
    int a[1];
    if (!ReadInts(in, 1, a)) return kBad;
    return Component(obj->GetRFForce(), a[0]);
}

FUNCTION(WorldModel, getLFCenter)
{
    int a[1];
    if (!ReadInts(in, 1, a)) return kBad;
    return Component(obj->GetLFCenter(), a[0]);
}

FUNCTION(WorldModel, getRFCenter)
{
    int a[1];
    if (!ReadInts(in, 1, a)) return kBad;
    return Component(obj->GetRFCenter(), a[0]);
}

FUNCTION(WorldModel, getLFCenterWorld)
{
    int a[1];
    if (!ReadInts(in, 1, a)) return kBad;
    return Component(obj->GetLFCenterWorld(), a[0]);
}

FUNCTION(WorldModel, getRFCenterWorld)
{
    int a[1];
    if (!ReadInts(in, 1, a)) return kBad;
    return Component(obj->GetRFCenterWorld(), a[0]);
}

void CLASS(WorldModel)::DefineClass()
{
    // Each name given here must match a FUNCTION defined above.
    DEFINE_BASECLASS(zeitgeist/Leaf);
    DEFINE_FUNCTION(getSimTime);
    DEFINE_FUNCTION(getMatchTime);
    DEFINE_FUNCTION(getHJointAngle);
    DEFINE_FUNCTION(getRobotPartPos);
    DEFINE_FUNCTION(getRobotPartMatrix);
    DEFINE_FUNCTION(getRobotPartRotation);
    DEFINE_FUNCTION(getBallPos);
    DEFINE_FUNCTION(getBallVel);
    DEFINE_FUNCTION(getGyroAngularVel);
    DEFINE_FUNCTION(getBreakGoalPoint);
    DEFINE_FUNCTION(getMyPos);
    DEFINE_FUNCTION(getTeammatePos);
    DEFINE_FUNCTION(getLFForce);
    DEFINE_FUNCTION(getRFForce);
    DEFINE_FUNCTION(getLFCenter);
    DEFINE_FUNCTION(getRFCenter);
    DEFINE_FUNCTION(getLFCenterWorld);
    DEFINE_FUNCTION(getRFCenterWorld);
}
