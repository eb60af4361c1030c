// Name tables of perceived objects, joints and play modes; landmarks.
#include "worldmodel.h"

#include "../framework/oxygen/joint.h"
#include "../framework/zeitgeist/core.h"
#include "../train/trainserver.h"
#include "../utils/anglewrap.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

using namespace salt;

void WorldModel::SetupJointIDMap()
{
    // Maps each of the 22 joint names in the message to its JointID; any other name makes
    // ReadJointID log an unknown joint.
    mJointIDMap.clear();
    mJointIDMap["hj1"] = JID_HEAD_1;
    mJointIDMap["hj2"] = JID_HEAD_2;
    mJointIDMap["laj1"] = JID_LARM_1;
    mJointIDMap["raj1"] = JID_RARM_1;
    mJointIDMap["laj2"] = JID_LARM_2;
    mJointIDMap["raj2"] = JID_RARM_2;
    mJointIDMap["laj3"] = JID_LARM_3;
    mJointIDMap["raj3"] = JID_RARM_3;
    mJointIDMap["laj4"] = JID_LARM_4;
    mJointIDMap["raj4"] = JID_RARM_4;
    mJointIDMap["llj1"] = JID_LLEG_1;
    mJointIDMap["rlj1"] = JID_RLEG_1;
    mJointIDMap["llj2"] = JID_LLEG_2;
    mJointIDMap["rlj2"] = JID_RLEG_2;
    mJointIDMap["llj3"] = JID_LLEG_3;
    mJointIDMap["rlj3"] = JID_RLEG_3;
    mJointIDMap["llj4"] = JID_LLEG_4;
    mJointIDMap["rlj4"] = JID_RLEG_4;
    mJointIDMap["llj5"] = JID_LLEG_5;
    mJointIDMap["rlj5"] = JID_RLEG_5;
    mJointIDMap["llj6"] = JID_LLEG_6;
    mJointIDMap["rlj6"] = JID_RLEG_6;
}

void WorldModel::SetupVisionObjectMap()
{
    static const char* const landmarks[] = {"F1L", "F1R", "F2L", "F2R", "G1L", "G1R", "G2L", "G2R", "B"};
    static const char* const parts[] = {"HEAD", "LLA", "RLA", "LF", "RF"};

    mVisionObjectMap.clear();
    // The landmark names are indexed by the enum value itself, so FLAG_1_L to BALL must be the
    // nine array positions 0 to 8 in this order.
    for (int i = FLAG_1_L; i <= BALL; ++i) mVisionObjectMap[landmarks[i]] = static_cast<VisionObject>(i);
    for (int n = 1; n <= 9; ++n)
    {
        for (int k = 0; k < 5; ++k)
        {
            const std::string suffix = std::to_string(n) + parts[k];
            // Example: n = 3, k = 3 maps TEAMMATE3LF to TEAMMATE_1_HEAD + 13; ParseVision builds
            // the same names from id and part suffix.
            mVisionObjectMap["TEAMMATE" + suffix] = static_cast<VisionObject>(TEAMMATE_1_HEAD + 5 * (n - 1) + k);
            mVisionObjectMap["OPPONENT" + suffix] = static_cast<VisionObject>(OPPONENT_1_HEAD + 5 * (n - 1) + k);
        }
    }
}

void WorldModel::SetupPlayModeMap()
{
    // Play-mode names as the game state sends them; ParseGameState keeps the old mode for any name
    // not listed here.
    mPlayModeMap.clear();
    mPlayModeMap["BeforeKickOff"] = PM_BeforeKickOff;
    mPlayModeMap["KickOff_Left"] = PM_KickOff_Left;
    mPlayModeMap["KickOff_Right"] = PM_KickOff_Right;
    mPlayModeMap["PlayOn"] = PM_PlayOn;
    mPlayModeMap["KickIn_Left"] = PM_KickIn_Left;
    mPlayModeMap["KickIn_Right"] = PM_KickIn_Right;
    mPlayModeMap["corner_kick_left"] = PM_CORNER_KICK_LEFT;
    mPlayModeMap["corner_kick_right"] = PM_CORNER_KICK_RIGHT;
    mPlayModeMap["goal_kick_left"] = PM_GOAL_KICK_LEFT;
    mPlayModeMap["goal_kick_right"] = PM_GOAL_KICK_RIGHT;
    mPlayModeMap["offside_left"] = PM_OFFSIDE_LEFT;
    mPlayModeMap["offside_right"] = PM_OFFSIDE_RIGHT;
    mPlayModeMap["GameOver"] = PM_GameOver;
    mPlayModeMap["Goal_Left"] = PM_Goal_Left;
    mPlayModeMap["Goal_Right"] = PM_Goal_Right;
    mPlayModeMap["free_kick_left"] = PM_FREE_KICK_LEFT;
    mPlayModeMap["free_kick_right"] = PM_FREE_KICK_RIGHT;
    mPlayModeMap["unknown"] = PM_NONE;
}

void WorldModel::SetupVisionSenseMap()
{
    mVisionSenseMap.clear();

    // Needs the field and goal sizes in mGameState first. Flags sit at the four corners on the
    // ground, the G entries at x = ±half length, half the goal width either side and half the goal
    // height up.
    const float hl = 0.5f * mGameState.fieldlength;
    const float hw = 0.5f * mGameState.fieldwidth;
    const float hgw = 0.5f * mGameState.goalwidth;
    const float hgh = 0.5f * mGameState.goalheight;
    const Vector3f landmarks[] = {
        Vector3f(-hl, hw, 0),   Vector3f(hl, hw, 0),   Vector3f(-hl, -hw, 0),   Vector3f(hl, -hw, 0),
        Vector3f(-hl, hgw, hgh), Vector3f(hl, hgw, hgh), Vector3f(-hl, -hgw, hgh), Vector3f(hl, -hgw, hgh)};

    // Only the eight landmarks get a realPos; the index into landmarks again takes FLAG_1_L as 0.
    for (int vo = FLAG_1_L; vo <= GOAL_2_R; ++vo) mVisionSenseMap[static_cast<VisionObject>(vo)].realPos = landmarks[vo];
    // Player entries are created with default values so later lookups find them; the ball is not
    // added here.
    for (int vo = TEAMMATE_1_HEAD; vo <= OPPONENT_9_RF; ++vo) mVisionSenseMap[static_cast<VisionObject>(vo)];
}

void WorldModel::SetupRobotPartMatrixMap(float angle)
{
    // A non-finite angle becomes 0; the angle in degrees is normalised, turned to radians and
    // applied as a z rotation to every part, so each starts with the same heading.
    if (!std::isfinite(angle)) angle = 0.0f;
    angle = NormalizeAngleDeg(angle);
    const float rad = static_cast<float>(angle * (3.141592653589793 / 180.0));
    const Matrix pose = Matrix::RotationZ(rad);

    mRobotPartMatrixMap.clear();
    // The PART_BODY entry set here is the pose UpdateTorsoPose and DeadReckonTorso later build on.
    for (int part = PART_HEAD; part <= PART_RFOOT; ++part) mRobotPartMatrixMap[static_cast<RobotPart>(part)] = pose;
}

namespace
{
// Stops the agent when the in-process robot cannot be measured.
void FatalCheck(bool ok, const char* check)
{
    // Prints the failed check and exits with EXIT_FAILURE; it never returns on failure.
    if (ok) return;
    std::cerr << "(WorldModel) fatal: assertion '" << check << "' failed in agent/worldmodelsetup" << std::endl;
    std::exit(EXIT_FAILURE);
}

struct MeasureRow
{
    // part picks which joint object is read; first and second pick the two positions passed to
    // SetupEachHJointAnchor.
    JointID joint;
    RobotPart part;
    RobotPart first;
    RobotPart second;
};

// Each joint is measured from its parent part to its own part.
const MeasureRow kMeasureRows[] = {
    {JID_HEAD_2, PART_HEAD, PART_NECK, PART_HEAD},
    {JID_HEAD_1, PART_NECK, PART_BODY, PART_NECK},
    {JID_LARM_1, PART_LSHOULDER, PART_BODY, PART_LSHOULDER},
    {JID_RARM_1, PART_RSHOULDER, PART_BODY, PART_RSHOULDER},
    {JID_LARM_2, PART_LUPPERARM, PART_LSHOULDER, PART_LUPPERARM},
    {JID_RARM_2, PART_RUPPERARM, PART_RSHOULDER, PART_RUPPERARM},
    {JID_LARM_3, PART_LELBOW, PART_LUPPERARM, PART_LELBOW},
    {JID_RARM_3, PART_RELBOW, PART_RUPPERARM, PART_RELBOW},
    {JID_LARM_4, PART_LLOWERARM, PART_LELBOW, PART_LLOWERARM},
    {JID_RARM_4, PART_RLOWERARM, PART_RELBOW, PART_RLOWERARM},
    {JID_LLEG_1, PART_LHIP_1, PART_BODY, PART_LHIP_1},
    {JID_RLEG_1, PART_RHIP_1, PART_BODY, PART_RHIP_1},
    {JID_LLEG_2, PART_LHIP_2, PART_LHIP_1, PART_LHIP_2},
    {JID_RLEG_2, PART_RHIP_2, PART_RHIP_1, PART_RHIP_2},
    {JID_LLEG_3, PART_LTHIGH, PART_LHIP_2, PART_LTHIGH},
    {JID_RLEG_3, PART_RTHIGH, PART_RHIP_2, PART_RTHIGH},
    {JID_LLEG_4, PART_LSHANK, PART_LTHIGH, PART_LSHANK},
    {JID_RLEG_4, PART_RSHANK, PART_RTHIGH, PART_RSHANK},
    {JID_LLEG_5, PART_LANKLE, PART_LSHANK, PART_LANKLE},
    {JID_RLEG_5, PART_RANKLE, PART_RSHANK, PART_RANKLE},
    {JID_LLEG_6, PART_LFOOT, PART_LANKLE, PART_LFOOT},
    {JID_RLEG_6, PART_RFOOT, PART_RANKLE, PART_RFOOT},
};
} // namespace

void WorldModel::SetupJointAnchorMap()
{
    // Reads part positions and joints from the in-process TrainServer; without it, or if any row's
    // joint is not a hinge, the agent exits.
    mJointAnchorMap.clear();

    boost::shared_ptr<TrainServer> ts;
    if (GetCore().get() != nullptr)
        ts = boost::dynamic_pointer_cast<TrainServer>(GetCore()->Get(gServerPath + "/trainserver"));
    FatalCheck(ts.get() != nullptr, "ts");

    Vector3f pos[PART_NUM + 1];
    boost::shared_ptr<oxygen::Joint> joint[PART_NUM + 1];
    // PART_BODY has no joint of its own, so its slot stays empty; no row uses it as part.
    for (int part = PART_HEAD; part <= PART_RFOOT; ++part)
    {
        pos[part] = ts->GetRobotPartPos(static_cast<RobotPart>(part));
        if (part != PART_BODY) joint[part] = ts->GetRobotPartJoint(static_cast<RobotPart>(part));
    }

    for (const MeasureRow& row : kMeasureRows)
    {
        boost::shared_ptr<oxygen::HingeJoint> hinge = boost::dynamic_pointer_cast<oxygen::HingeJoint>(joint[row.part]);
        FatalCheck(hinge.get() != nullptr, "hj");
        SetupEachHJointAnchor(row.joint, hinge, pos[row.first], pos[row.second]);
    }
}

void WorldModel::SetupEachHJointAnchor(JointID id, boost::shared_ptr<oxygen::HingeJoint> joint, Vector3f first,
                                       Vector3f second)
{
    // rel2 is the anchor negated and rel1 the anchor less first - second. Example: first at (0, 0,
    // 0.4), second at (0, 0, 0.3) and anchor (0, 0, 0.05) give rel1 = rel2 = (0, 0, -0.05).
    const Vector3f anchor = joint->GetAnchor(oxygen::BI_FIRST);
    JointAnchor& entry = mJointAnchorMap[id];
    entry.rel1 = anchor - (first - second);
    entry.rel2 = -anchor;
}
