// Body kinematics: the pose of every body part from the torso pose and the
// joint angles, and the torso-frame positions of what the robot sees.
#include "worldmodel.h"
#include "../utils/anglewrap.h"
#include "../utils/geometry.h"
#include <cmath>

namespace
{
// The exact value of pi/180, used for every degree-to-radian conversion in this file.
const double kDegToRad = 0.017453292519943295;

// The two hip axes lie diagonally in the x-z plane, mirrored in z between the legs.
enum ChainAxis { AXIS_X, AXIS_Y, AXIS_Z, AXIS_LHIP, AXIS_RHIP };

struct ChainLink
{
    JointID joint;
    RobotPart child;
    RobotPart parent;
    ChainAxis axis;
};

// Every parent appears before its children, and the torso comes from UpdateTorsoPose, so each
// parent pose is already updated for this cycle when a child uses it. Reordering the table would
// make some children use the parent's pose from the previous cycle.
const ChainLink kChain[] = {
    {JID_HEAD_1, PART_NECK, PART_BODY, AXIS_X},          {JID_HEAD_2, PART_HEAD, PART_NECK, AXIS_Z},
    {JID_LARM_1, PART_LSHOULDER, PART_BODY, AXIS_X},     {JID_LARM_2, PART_LUPPERARM, PART_LSHOULDER, AXIS_Z},
    {JID_LARM_3, PART_LELBOW, PART_LUPPERARM, AXIS_Y},   {JID_LARM_4, PART_LLOWERARM, PART_LELBOW, AXIS_Z},
    {JID_RARM_1, PART_RSHOULDER, PART_BODY, AXIS_X},     {JID_RARM_2, PART_RUPPERARM, PART_RSHOULDER, AXIS_Z},
    {JID_RARM_3, PART_RELBOW, PART_RUPPERARM, AXIS_Y},   {JID_RARM_4, PART_RLOWERARM, PART_RELBOW, AXIS_Z},
    {JID_LLEG_1, PART_LHIP_1, PART_BODY, AXIS_LHIP},     {JID_RLEG_1, PART_RHIP_1, PART_BODY, AXIS_RHIP},
    {JID_LLEG_2, PART_LHIP_2, PART_LHIP_1, AXIS_Y},      {JID_RLEG_2, PART_RHIP_2, PART_RHIP_1, AXIS_Y},
    {JID_LLEG_3, PART_LTHIGH, PART_LHIP_2, AXIS_X},      {JID_RLEG_3, PART_RTHIGH, PART_RHIP_2, AXIS_X},
    {JID_LLEG_4, PART_LSHANK, PART_LTHIGH, AXIS_X},      {JID_RLEG_4, PART_RSHANK, PART_RTHIGH, AXIS_X},
    {JID_LLEG_5, PART_LANKLE, PART_LSHANK, AXIS_X},      {JID_RLEG_5, PART_RANKLE, PART_RSHANK, AXIS_X},
    {JID_LLEG_6, PART_LFOOT, PART_LANKLE, AXIS_Y},       {JID_RLEG_6, PART_RFOOT, PART_RANKLE, AXIS_Y},
};

salt::Matrix JointMatrix(ChainAxis axis, float q)
{
    switch (axis)
    {
    case AXIS_X: return salt::Matrix::RotationX(q);
    case AXIS_Y: return salt::Matrix::RotationY(q);
    case AXIS_Z: return salt::Matrix::RotationZ(q);
    // 0.7071 approximates 1/sqrt(2), so each axis is close to unit length.
    case AXIS_LHIP: return Rodrigues(salt::Vector3f(-0.7071f, 0, -0.7071f), q);
    case AXIS_RHIP: return Rodrigues(salt::Vector3f(-0.7071f, 0, 0.7071f), q);
    }
    // Reached only for a value outside the listed axes; it returns the identity so the joint adds
    // no rotation.
    return salt::Matrix::GetIdentity();
}

} // namespace

// Joint angle in radians; a reading that is not a number counts as 0.
static float JointRad(WorldModel& wm, JointID id)
{
    float deg = wm.GetHingeJointSense(id).angle;
    // A non-finite reading is treated as 0 so that no NaN spreads into the body-part poses.
    if (!std::isfinite(deg)) return 0.0f;
    return static_cast<float>(deg * kDegToRad);
}

void WorldModel::UpdateRobotMatrix()
{
    UpdateTorsoPose();
    UpdateBodyPartsFromTorso();
}

void WorldModel::UpdateBodyPartsFromTorso()
{
    for (const ChainLink& link : kChain)
    {
        // The parent pose is copied before the map is written, so the assignment to the child
        // cannot change it.
        const salt::Matrix parent = mRobotPartMatrixMap[link.parent];
        const JointAnchor& anchor = mJointAnchorMap[link.joint];
        salt::Matrix child = parent * JointMatrix(link.axis, JointRad(*this, link.joint));
        // The child's position is the parent's origin plus the joint anchor's rel1 turned by the
        // parent, plus rel2 turned by the child's new orientation.
        child.SetPos(parent.Pos() + parent.Rotate(anchor.rel1) + child.Rotate(anchor.rel2));
        mRobotPartMatrixMap[link.child] = child;
    }
}

namespace
{
// The camera's frame in the torso frame; here the first head joint turns
// about z and the second about x.
struct HeadFrame
{
    salt::Matrix rxz;
    salt::Vector3f rel2;
    salt::Vector3f offset;

    // A point given in the camera frame, in the torso frame.
    salt::Vector3f ToTorso(const salt::Vector3f& v) const { return rxz.Rotate(v + rel2) + offset; }
};

HeadFrame MakeHeadFrame(WorldModel& wm)
{
    const WorldModel::JointAnchor& head2 = wm.mJointAnchorMap[JID_HEAD_2];
    const WorldModel::JointAnchor& head1 = wm.mJointAnchorMap[JID_HEAD_1];
    // HEAD_1 turns about z and HEAD_2 about x, and the x turn is applied after the z turn.
    const salt::Matrix rz = salt::Matrix::RotationZ(JointRad(wm, JID_HEAD_1));
    HeadFrame f;
    f.rxz = salt::Matrix::RotationX(JointRad(wm, JID_HEAD_2)) * rz;
    f.rel2 = head2.rel2;
    // The camera origin offset is head1.rel1 plus head2.rel1 turned by the z rotation.
    f.offset = rz.Rotate(head2.rel1) + head1.rel1;
    return f;
}
} // namespace

// Places the camera-frame origin in the torso frame.
salt::Vector3f WorldModel::GetCameraLocalPos() { return MakeHeadFrame(*this).ToTorso(salt::Vector3f(0, 0, 0)); }

void WorldModel::CalculateVisionObjectLocalPos()
{
    // With no new vision this cycle, every localPos keeps its previous value.
    if (!receive_vision_info) return;

    const HeadFrame head = MakeHeadFrame(*this);
    for (int i = 0; i < 99; ++i)
    {
        VisionSense& sense = mVisionSenseMap[VisionObject(i)];
        if (vo_loc_num[i] == 0) continue;
        if (!std::isfinite(sense.theta) || !std::isfinite(sense.phi) || !std::isfinite(sense.distance)) continue;

        // Adding 90 moves straight ahead onto +y. A theta of 0 gives th = 90 degrees, so the point
        // becomes (0, d*cos(phi), d*sin(phi)).
        const double theta = NormalizeAngleDeg(sense.theta + 90.0);
        const double phi = NormalizeAngleDeg(sense.phi);
        const float th = static_cast<float>(theta * kDegToRad);
        const float ph = static_cast<float>(phi * kDegToRad);
        const float d = static_cast<float>(sense.distance);
        const salt::Vector3f v(d * std::cos(ph) * std::cos(th), d * std::cos(ph) * std::sin(th), d * std::sin(ph));

        const salt::Vector3f local = head.ToTorso(v);
        // A non-finite result leaves the previous localPos in place.
        if (IsFinite(local)) sense.localPos = local;
    }
}

void WorldModel::TryToGetUnvisiableObjectLocalPos()
{
    // Only the first 8 entries count as landmarks for choosing between re-projection and dead
    // reckoning.
    int seenLandmarks = 0;
    for (int i = 0; i < 8; ++i)
        if (vo_loc_num[i] != 0) ++seenLandmarks;

    float s = 0.0f, c = 1.0f;
    if (SuccedGetingStepSize)
    {
        // The step's z is a turn in degrees, while x and y are the step's translation. With no new
        // step, s = 0 and c = 1, so nothing is rotated.
        const float turn = static_cast<float>(mLastStepSize.z() * 0.0174532);
        s = std::sin(turn);
        c = std::cos(turn);
    }

    for (int i = 0; i < 99; ++i)
    {
        if (vo_loc_num[i] != 0) continue;
        VisionSense& sense = mVisionSenseMap[VisionObject(i)];

        if (i <= BALL)
        {
            // With at least two landmarks seen, the unseen object is re-projected from its stored
            // world position, with z set to 0.
            if (seenLandmarks >= 2)
            {
                salt::Vector2f p = CastPosInWorldToLocal(salt::Vector2f(sense.realPos.x(), sense.realPos.y()));
                sense.localPos = salt::Vector3f(p.x(), p.y(), 0);
            }
            else if (SuccedGetingStepSize)
            {
                // Dead reckoning subtracts the step and then rotates by the turn. For example, (1,
                // 0) with a step of (0.1, 0) and no turn becomes (0.9, 0).
                const float x1 = sense.localPos.x() - mLastStepSize.x();
                const float y1 = sense.localPos.y() - mLastStepSize.y();
                sense.localPos.x() = x1 * c - y1 * s;
                sense.localPos.y() = x1 * s + y1 * c;
            }
            continue;
        }

        // Player entries come in groups of 5 starting at 9. For example, i = 17 gives 9 + 5*(8/5)
        // = 14, the group from 14 to 18.
        const int head = 9 + 5 * ((i - 9) / 5);
        int found = -1;
        for (int k = head; k < head + 5; ++k)
            if (vo_loc_num[k] != 0)
            {
                found = k;
                break;
            }
        if (found >= 0)
        {
            // Copies the whole sense of a seen entry in the same group, including its realPos.
            sense = mVisionSenseMap[VisionObject(found)];
        }
        else
        {
            // With no entry of the group seen, the position comes from the group's first world
            // position, with z set to 0.
            const salt::Vector3f& w = mVisionSenseMap[VisionObject(head)].realPos;
            salt::Vector2f p = CastPosInWorldToLocal(salt::Vector2f(w.x(), w.y()));
            sense.localPos = salt::Vector3f(p.x(), p.y(), 0);
        }
    }
}
