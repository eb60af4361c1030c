// Name tables of perceived objects, joints and play modes; landmarks.
#include "worldmodel.h"

#include <cmath>
#include <string>

using namespace salt;

void WorldModel::SetupJointIDMap()
{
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
    for (int i = FLAG_1_L; i <= BALL; ++i) mVisionObjectMap[landmarks[i]] = static_cast<VisionObject>(i);
    for (int n = 1; n <= 9; ++n)
    {
        for (int k = 0; k < 5; ++k)
        {
            const std::string suffix = std::to_string(n) + parts[k];
            mVisionObjectMap["TEAMMATE" + suffix] = static_cast<VisionObject>(TEAMMATE_1_HEAD + 5 * (n - 1) + k);
            mVisionObjectMap["OPPONENT" + suffix] = static_cast<VisionObject>(OPPONENT_1_HEAD + 5 * (n - 1) + k);
        }
    }
}

void WorldModel::SetupPlayModeMap()
{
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

    const float hl = 0.5f * mGameState.fieldlength;
    const float hw = 0.5f * mGameState.fieldwidth;
    const float hgw = 0.5f * mGameState.goalwidth;
    const float hgh = 0.5f * mGameState.goalheight;
    const Vector3f landmarks[] = {
        Vector3f(-hl, hw, 0),   Vector3f(hl, hw, 0),   Vector3f(-hl, -hw, 0),   Vector3f(hl, -hw, 0),
        Vector3f(-hl, hgw, hgh), Vector3f(hl, hgw, hgh), Vector3f(-hl, -hgw, hgh), Vector3f(hl, -hgw, hgh)};

    for (int vo = FLAG_1_L; vo <= GOAL_2_R; ++vo) mVisionSenseMap[static_cast<VisionObject>(vo)].realPos = landmarks[vo];
    for (int vo = TEAMMATE_1_HEAD; vo <= OPPONENT_9_RF; ++vo) mVisionSenseMap[static_cast<VisionObject>(vo)];
}

void WorldModel::SetupRobotPartMatrixMap(float angle)
{
    // a non-finite angle would never leave the loops
    if (!std::isfinite(angle)) angle = 0;
    while (angle > 180) angle -= 360;
    while (angle < -180) angle += 360;
    const float a = static_cast<float>(angle * (M_PI / 180.0));
    const float s = std::sin(a);
    const float c = std::cos(a);

    Matrix m = Matrix::GetIdentity();
    m(0, 0) = c;
    m(1, 0) = s;
    m(0, 1) = -s;
    m(1, 1) = c;

    mRobotPartMatrixMap.clear();
    for (int part = PART_HEAD; part <= PART_RFOOT; ++part) mRobotPartMatrixMap[static_cast<RobotPart>(part)] = m;
}
