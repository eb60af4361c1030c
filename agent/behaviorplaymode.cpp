// Play-mode handler table of the versus challenge.
#include "behavior.h"
#include "worldmodel.h"

void Behavior::SetupBehaviorMap()
{
    mBehaviorMap.clear();
    mBehaviorMap[PM_BeforeKickOff] = &Behavior::BehaviorBeforeKickOff;
    mBehaviorMap[PM_KickOff_Left] = &Behavior::BehaviorKickOffLeft;
    mBehaviorMap[PM_KickOff_Right] = &Behavior::BehaviorKickOffRight;
    mBehaviorMap[PM_PlayOn] = &Behavior::BehaviorPlayOn;
    mBehaviorMap[PM_KickIn_Left] = &Behavior::BehaviorKickInLeft;
    mBehaviorMap[PM_KickIn_Right] = &Behavior::BehaviorKickInRight;
    mBehaviorMap[PM_CORNER_KICK_LEFT] = &Behavior::BehaviorCornerKickLeft;
    mBehaviorMap[PM_CORNER_KICK_RIGHT] = &Behavior::BehaviorCornerKickRight;
    mBehaviorMap[PM_GOAL_KICK_LEFT] = &Behavior::BehaviorGoalKickLeft;
    mBehaviorMap[PM_GOAL_KICK_RIGHT] = &Behavior::BehaviorGoalKickRight;
    mBehaviorMap[PM_OFFSIDE_LEFT] = &Behavior::BehaviorOffsideLeft;
    mBehaviorMap[PM_OFFSIDE_RIGHT] = &Behavior::BehaviorOffsideRight;
    mBehaviorMap[PM_GameOver] = &Behavior::BehaviorGameOver;
    mBehaviorMap[PM_Goal_Left] = &Behavior::BehaviorGoalLeft;
    mBehaviorMap[PM_Goal_Right] = &Behavior::BehaviorGoalRight;
    mBehaviorMap[PM_FREE_KICK_LEFT] = &Behavior::BehaviorFreeKickLeft;
    mBehaviorMap[PM_FREE_KICK_RIGHT] = &Behavior::BehaviorFreeKickRight;
}

void Behavior::BehaviorVersusChallenge()
{
    TBehaviorMap::const_iterator it = mBehaviorMap.find(mWM->mGameState.play_mode);
    if (it == mBehaviorMap.end())
    {
        BehaviorBeforeKickOff();
        return;
    }
    (this->*(it->second))();
}

// The debug challenge and normal play choose through the tactics; until
// those are in they keep the previous request.
void Behavior::BehaviorDebug() {}
void Behavior::BehaviorPlayOn() {}

void Behavior::BehaviorBeforeKickOff() { AttackFormation(); }
void Behavior::BehaviorKickOffLeft() { BehaviorKickOff(TI_LEFT); }
void Behavior::BehaviorKickOffRight() { BehaviorKickOff(TI_RIGHT); }
void Behavior::BehaviorKickInLeft() { BehaviorPlayOn(); }
void Behavior::BehaviorKickInRight() { BehaviorPlayOn(); }
void Behavior::BehaviorCornerKickLeft() { BehaviorPlayOn(); }
void Behavior::BehaviorCornerKickRight() { BehaviorPlayOn(); }
void Behavior::BehaviorGoalKickLeft() { BehaviorPlayOn(); }
void Behavior::BehaviorGoalKickRight() { BehaviorPlayOn(); }
void Behavior::BehaviorOffsideLeft() { BehaviorPlayOn(); }
void Behavior::BehaviorOffsideRight() { BehaviorPlayOn(); }
void Behavior::BehaviorGameOver() { BehaviorPlayOn(); }
void Behavior::BehaviorGoalLeft() { BehaviorGoal(TI_LEFT); }
void Behavior::BehaviorGoalRight() { BehaviorGoal(TI_RIGHT); }
void Behavior::BehaviorFreeKickLeft() { BehaviorPlayOn(); }
void Behavior::BehaviorFreeKickRight() { BehaviorPlayOn(); }

void Behavior::BehaviorKickOff(TTeamIndex ti)
{
    if (ti == mWM->mGameState.team_index)
        BehaviorPlayOn();
    else
        AttackFormation();
}

void Behavior::BehaviorGoal(TTeamIndex ti)
{
    if (ti != mWM->mGameState.team_index && mAttackMode != 0)
        AttackPrepare();
    else
        AttackFormation();
}
