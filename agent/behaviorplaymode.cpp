// Play-mode handler table of the versus challenge, normal play and the set
// plays.
#include "behavior.h"
#include "oppmodel.h"
#include "tactic.h"
#include "worldmodel.h"
#include "../framework/zeitgeist/logserver.h"
#include "../skill/action.h"
#include "../utils/define.h"

#include <cmath>

void Behavior::SetupBehaviorMap()
{
    // Handlers are looked up with find, so only the play modes listed here have one.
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

// A play mode without handler (PM_NONE before the first game state, or any
// value outside the table) gets the kick-off formation; the table is never
// grown by the lookup.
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

Behavior::TTacticFunc Behavior::RoleTactic(RobotRole role)
{
    switch (role)
    {
    // CF and SF share CFTactic; NOROLE and any unlisted role get null, which AdoptTactic logs as a
    // wrong uniform number.
    case GK: return &Tactic::GKTactic;
    case CF:
    case SF: return &Tactic::CFTactic;
    case CDM: return &Tactic::CDMTactic;
    case CB: return &Tactic::CBTactic;
    case SB1: return &Tactic::SB1Tactic;
    case SB2: return &Tactic::SB2Tactic;
    default: return nullptr;
    }
}

Behavior::TTacticFunc Behavior::KickInTactic(int unum)
{
    // Used for the other team's kick-in: numbers 2 to 4 all get CFinLEFT, 6 and 7 share CBTactic,
    // and numbers outside 1 to 9 get null.
    switch (unum)
    {
    case 1: return &Tactic::GKTactic;
    case 2:
    case 3:
    case 4: return &Tactic::CFinLEFT;
    case 5: return &Tactic::CDMTactic;
    case 6:
    case 7: return &Tactic::CBTactic;
    case 8: return &Tactic::SB1Tactic;
    case 9: return &Tactic::SB2Tactic;
    default: return nullptr;
    }
}

Behavior::TTacticFunc Behavior::AttackModeTactic(int unum)
{
    // Numbers 5 to 9 get null, so in attack mode they log an error and keep their previous
    // request.
    return unum >= 1 && unum <= 4 ? &Tactic::AttackTactic : nullptr;
}

void Behavior::AdoptTactic(TTacticFunc tactic)
{
    if (tactic == nullptr)
    {
        GetLog()->Error() << "ERROR: (Behaivor) Wrong uniform number!\n";
        return;
    }
    // The pair's first member becomes the skill name and its second the skill parameter; mTactic
    // is set in OnLink.
    const ActionPair pair = ((*mTactic).*tactic)();
    mNewActionType = pair.first;
    mParam = pair.second;
}

void Behavior::BehaviorDebug()
{
    // For the first 20 world-model cycles the previous request is kept, which is empty at start.
    if (mWM->CurrentCycle <= 20) return;
    AdoptTactic(&Tactic::CFTactic);
}

void Behavior::BehaviorPlayOn()
{
    if (mAttackMode != 0)
    {
        // Attack mode replaces the role-based choice entirely.
        AdoptTactic(AttackModeTactic(mWM->mGameState.unum));
        return;
    }
    // a role without tactic comes only from an unknown uniform number
    AdoptTactic(RoleTactic(mOppM->GetMyRole()));
}

void Behavior::BehaviorBeforeKickOff() { AttackFormation(); }
void Behavior::BehaviorKickOffLeft() { BehaviorKickOff(TI_LEFT); }
void Behavior::BehaviorKickOffRight() { BehaviorKickOff(TI_RIGHT); }
void Behavior::BehaviorKickInLeft() { BehaviorKickIn(TI_LEFT); }
void Behavior::BehaviorKickInRight() { BehaviorKickIn(TI_RIGHT); }
void Behavior::BehaviorCornerKickLeft() { BehaviorCornerKick(TI_LEFT); }
void Behavior::BehaviorCornerKickRight() { BehaviorCornerKick(TI_RIGHT); }
void Behavior::BehaviorGoalKickLeft() { GoalKickByMode(TI_LEFT); }
void Behavior::BehaviorGoalKickRight() { GoalKickByMode(TI_RIGHT); }
// Offside, game over and both free kicks are played as normal play.
void Behavior::BehaviorOffsideLeft() { BehaviorPlayOn(); }
void Behavior::BehaviorOffsideRight() { BehaviorPlayOn(); }
void Behavior::BehaviorGameOver() { BehaviorPlayOn(); }
void Behavior::BehaviorGoalLeft() { BehaviorGoal(TI_LEFT); }
void Behavior::BehaviorGoalRight() { BehaviorGoal(TI_RIGHT); }
void Behavior::BehaviorFreeKickLeft() { BehaviorPlayOn(); }
void Behavior::BehaviorFreeKickRight() { BehaviorPlayOn(); }

void Behavior::BehaviorKickOff(TTeamIndex ti)
{
    // At our own kick-off the team plays on; at the other team's kick-off it keeps the kick-off
    // formation.
    if (ti == mWM->mGameState.team_index)
        BehaviorPlayOn();
    else
        AttackFormation();
}

void Behavior::BehaviorGoal(TTeamIndex ti)
{
    // Example: in attack mode, a goal mode whose team index is not ours sends numbers 1 to 3 to
    // their prepare spots and beams the others to the origin; every other case takes the kick-off
    // formation.
    if (ti != mWM->mGameState.team_index && mAttackMode != 0)
        AttackPrepare();
    else
        AttackFormation();
}

void Behavior::BehaviorKickIn(TTeamIndex ti)
{
    // At our own kick-in we play on; at the other team's the tactic comes from the attack-mode or
    // kick-in table by uniform number.
    if (ti == mWM->mGameState.team_index)
    {
        BehaviorPlayOn();
        return;
    }
    const int unum = mWM->mGameState.unum;
    AdoptTactic(mAttackMode != 0 ? AttackModeTactic(unum) : KickInTactic(unum));
}

void Behavior::GoalKickByMode(TTeamIndex ti)
{
    if (mAttackMode == 0)
    {
        BehaviorGoalKick(ti);
        return;
    }
    const int unum = mWM->mGameState.unum;
    // In attack mode numbers 1 to 3 take the goal-kick tactic and 4 to 6 play on; 7 to 9 and
    // unknown numbers log an error and keep the previous request.
    if (unum >= 1 && unum <= 3)
        AdoptTactic(&Tactic::GoalKickTactic);
    else if (unum >= 4 && unum <= 6)
        BehaviorPlayOn();
    else
        AdoptTactic(nullptr);
}

void Behavior::BehaviorGoalKick(TTeamIndex ti)
{
    const RobotRole role = mOppM->GetMyRole();
    if (ti == mWM->mGameState.team_index)
    {
        // beyond the goal line; nothing is reset while the field is unknown
        const salt::Vector3f ball = mWM->GetBallPos(0);
        const float half = mWM->mGameState.fieldlength / 2;
        // Only the world model's ball is moved, to a flipped spot in front of our goal, when the
        // ball's x lies beyond half the field length.
        if (half > 0 && std::fabs(ball.x()) > half)
        {
            salt::Vector3f spot = mWM->FlipView(salt::Vector3f(-9.5f, 0, 0.043f));
            mWM->SetBallPos(spot);
        }
        BehaviorPlayOn();
        return;
    }

    int ids[9];
    // ids gets the SF numbers in ascending order padded with zeros; GetMateNearLine then orders
    // them by distance to the flipped line y = 9, so ids[0] is the SF nearest that touchline.
    mOppM->GetRoleIDs(SF, ids);
    mOppM->GetMateNearLine(mWM->FlipView(salt::Vector2f(-10.5f, 9)), mWM->FlipView(salt::Vector2f(10.5f, 9)), ids);
    if (role != CF && role != SF)
    {
        BehaviorPlayOn();
        return;
    }

    const int unum = mWM->mGameState.unum;
    salt::Vector2f t(0, 0);
    // Example: the SFs nearest, second and third nearest to the line go to (7.5, 3), (7.5, 1) and
    // (7.5, -3); an SF further down the order walks to the flipped origin.
    if (role == CF)
        t = salt::Vector2f(8.5f, 0);
    else if (unum == ids[2])
        t = salt::Vector2f(7.5f, -3);
    else if (unum == ids[1])
        t = salt::Vector2f(7.5f, 1);
    else if (unum == ids[0])
        t = salt::Vector2f(7.5f, 3);
    RequestWalkTo(mWM->FlipView(t));
}

void Behavior::BehaviorCornerKick(TTeamIndex ti)
{
    const RobotRole role = mOppM->GetMyRole();
    const salt::Vector3f ball = mWM->mVisionSenseMap[BALL].realPos;
    // A ball exactly on x = 0 or y = 0 counts as the negative side.
    const float sx = ball.x() > 0 ? 1 : -1;
    const float sy = ball.y() > 0 ? 1 : -1;

    int ids[9];
    mOppM->GetRoleIDs(SF, ids);
    // Unlike the goal kick, the line and the targets below are used in world coordinates without
    // FlipView.
    mOppM->GetMateNearLine(salt::Vector2f(-10.5f, 9 * sy), salt::Vector2f(10.5f, 9 * sy), ids);
    if (ti != mWM->mGameState.team_index || role != SF)
    {
        BehaviorPlayOn();
        return;
    }

    const int unum = mWM->mGameState.unum;
    salt::Vector2f t(0, 0);
    // The third-nearest SF walks to the far centre, the second to near the corner's side, the
    // nearest plays on and any other SF walks to the origin.
    if (unum == ids[2])
        t = salt::Vector2f(8.5f * sx, 0);
    else if (unum == ids[1])
        t = salt::Vector2f(8.5f * sx, 3 * sy);
    else if (unum == ids[0])
    {
        BehaviorPlayOn();
        return;
    }
    RequestWalkTo(t);
}
