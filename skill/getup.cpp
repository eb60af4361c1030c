/*
 * Brings a fallen robot back to a crouch. The first Execute after SetParam asks IsFalling for a
 * fall direction from two body rotation readings. NextPhase then walks a fixed chain of phases for
 * that direction, leaving each phase once its cycle counter passes a set count. Execute commands
 * each phase's key pose through ApplyKeyPose, with HelpLay adding arm and leg help in some phases.
 * Side falls continue on the back chain, NO_FALL and failed stand checks run the MISTAKE chain,
 * and the skill is done after more than 40 cycles in GETUP_CF, GETUP_CB or GETUP_CM.
 */
#include "getup.h"
#include "keypose.h"
#include "../agent/worldmodel.h"

namespace
{
// Both gives left and right the same target; Sides negates the target on the right, so Sides(-20,
// 100) is left -20 and right 20.
PairTarget Both(float angle, float maxVel) { return PairTarget{angle, angle, maxVel}; }
PairTarget Sides(float left, float maxVel) { return PairTarget{left, -left, maxVel}; }

// Arms straight down at the given step, shoulder pitch aside.
#define ARMS_ZERO(pitch, maxPitch, maxVel) {Both(pitch, maxPitch), Both(0, maxVel), Both(0, maxVel), Both(0, maxVel)}

const KeyPose kSeat = {true, ARMS_ZERO(-90, 100, 100),
                       {Both(0, 100), Both(0, 100), Both(0, 100), Both(0, 100), Both(0, 100), Both(0, 100)}};
const KeyPose kGetUpAB = {true, ARMS_ZERO(0, 100, 100),
                          {Both(0, 100), Both(0, 100), Both(100, 70), Both(0, 100), Both(-45, 100), Sides(-20, 100)}};
const KeyPose kGetUpBB = {true, ARMS_ZERO(0, 80, 80),
                          {Both(-80, 23), Sides(20, 23), Both(90, 23), Both(-120, 23), Both(-25, 23), Sides(-10, 23)}};
const KeyPose kGetUpCB = {true, ARMS_ZERO(-20, 10, 80),
                          {Both(0, 9), Both(0, 9), Both(DESCEND_HIP_ANGLE, 8), Both(-DESCEND_KNEE_ANGLE, 8),
                           Both(DESCEND_ANKLE_ANGLE, 8), Both(0, 10)}};
// Shared by kGetUpAF and kGetUpAM, which differ only in shoulder pitch: 0 at up to 100 per cycle,
// against -20 at up to 10.
#define FRONT_A_LEGS {Both(-57, 100), Sides(26.4f, 100), Both(98.5f, 100), Both(-113, 100), Both(36.6f, 100), Sides(-45, 100)}
const KeyPose kGetUpAF = {true, ARMS_ZERO(0, 100, 100), FRONT_A_LEGS};
const KeyPose kGetUpAM = {true, ARMS_ZERO(-20, 10, 100), FRONT_A_LEGS};
// Shared by the front chain and the unclear chain. kGetUpC divides each distance from these
// targets to the crouch by 5; for leg pair 1 that is (0 - (-37.23)) / 5 ≈ 7.45 per cycle.
const KeyPose kGetUpB = {true, ARMS_ZERO(0, 8, 8),
                         {Both(B_LEG_1, 8), Sides(B_LEG_2, 8), Both(B_LEG_3, 8), Both(B_LEG_4, 8), Both(B_LEG_5, 8),
                          Sides(-B_LEG_6, 8)}};
// From the second front pose to the crouch in five steps.
const KeyPose kGetUpC = {true, ARMS_ZERO(-30, 100, 100),
                         {Both(0, (0 - B_LEG_1) / 5), Both(0, B_LEG_2 / 5),
                          Both(DESCEND_HIP_ANGLE, (B_LEG_3 - DESCEND_HIP_ANGLE) / 5),
                          Both(-DESCEND_KNEE_ANGLE, (B_LEG_4 + DESCEND_KNEE_ANGLE) / -5),
                          Both(DESCEND_ANKLE_ANGLE, (B_LEG_5 - DESCEND_ANKLE_ANGLE) / 5), Both(0, B_LEG_6 / 5)}};
const KeyPose kSeatM = {true, {Both(90, 16), Both(0, 17), Both(0, 17), Both(0, 17)},
                        {Both(-90, 17), Sides(45, 17), Both(60, 100), Both(0, 17), Both(0, 17), Both(0, 17)}};
// Arms are left out, so in LAY_DOWN only HelpLay commands them.
const KeyPose kLayDown = {false, {},
                          {Both(0, 100), Both(0, 100), Both(0, 100), Both(0, 100), Both(0, 100), Both(0, 100)}};
#undef ARMS_ZERO
#undef FRONT_A_LEGS

// These phases end each chain, and only they can set mIsDone.
bool IsFinalPhase(GetUp::ePhase p) { return p == GetUp::GETUP_CF || p == GetUp::GETUP_CB || p == GetUp::GETUP_CM; }
} // namespace

GetUp::GetUp() : mPhase(NONE), mLastPhase(NONE), mPhaseCounter(0), mBegin(false), mFallDir(NO_FALL) {}

void GetUp::SetParam(boost::any param)
{
    (void)param;
    // mFallDir is not reset here; it is classified again because mBegin goes false.
    mIsDone = false;
    mPhase = NONE;
    mPhaseCounter = 0;
    mBegin = false;
}

void GetUp::NextPhase()
{
    const int counter = mPhaseCounter;
    auto to = [this](ePhase p) {
        mPhase = p;
        mPhaseCounter = 0;
    };
    switch (mFallDir)
    {
    case FALL_FRONT:
        // Front fall: AF runs until its counter passes 38, then BF runs until its counter passes
        // 15, then the final phase CF.
        if (mPhase == NONE) to(GETUP_AF);
        else if (mPhase == GETUP_AF && counter > 38) to(GETUP_BF);
        else if (mPhase == GETUP_BF && counter > 15) to(GETUP_CF);
        break;
    case FALL_BACK:
        if (mPhase == NONE) to(SEAT);
        else if (mPhase == SEAT && counter > 23) to(GETUP_AB);
        else if (mPhase == GETUP_AB && counter > 11) to(GETUP_BB);
        else if (mPhase == GETUP_BB && counter > 21) to(GETUP_CB);
        break;
    case FALL_LEFT:
    case FALL_RIGHT:
        // A side fall holds GETUP_SIDE until its counter passes 22, then continues as a back fall
        // from SEAT.
        if (mPhase == NONE) to(GETUP_SIDE);
        else if (mPhase == GETUP_SIDE && counter > 22)
        {
            to(SEAT);
            mFallDir = FALL_BACK;
        }
        break;
    case MISTAKE:
        if (mPhase == NONE) to(LAY_DOWN);
        else if (mPhase == LAY_DOWN && counter > 22) to(SEATM);
        else if (mPhase == SEATM && counter > 38) to(GETUP_AM);
        else if (mPhase == GETUP_AM && counter > 43) to(GETUP_BM);
        else if (mPhase == GETUP_BM && counter > 4) to(GETUP_CM);
        break;
    case NO_FALL:
        // An unclassified lie runs the MISTAKE chain from LAY_DOWN.
        to(LAY_DOWN);
        mFallDir = MISTAKE;
        break;
    }
}

void GetUp::Execute()
{
    const bool wasDone = mIsDone;
    // Every non-final phase leaves by its own count, which is at most 43, so this check only fires
    // in a final phase held past 50 cycles. The restart leaves mIsDone as it was.
    if (mPhaseCounter > MAX_PHASE_CYCLES)
    {
        mPhase = LAY_DOWN;
        mFallDir = MISTAKE;
        mPhaseCounter = 0;
    }
    if (!mBegin)
    {
        // The fall is classified once per SetParam, from rotation entries 0 and 1 of the body.
        mFallDir = IsFalling(mWM->GetRobotPartRotation(PART_BODY, 0), mWM->GetRobotPartRotation(PART_BODY, 1));
        mBegin = true;
    }
    // Recorded before NextPhase, so a transition in this cycle resets the counter below.
    mLastPhase = mPhase;
    NextPhase();

    // This is tested before the increment, so a final phase must already have counted 41 cycles.
    if (IsFinalPhase(mPhase) && mPhaseCounter > 40) mIsDone = true;
    if (mPhase == mLastPhase)
        ++mPhaseCounter;
    else
        mPhaseCounter = 0;

    switch (mPhase)
    {
    case LAY_DOWN:
        LayDown();
        HelpLay(mFallDir);
        break;
    case SEATM: SeatM(); break;
    case GETUP_AM: GetUpAM(); break;
    case GETUP_BM: GetUpBM(); break;
    case GETUP_CM:
        // A failed stand check restarts the sequence: a done of this very
        // cycle is not reported, one reported before stays.
        if (!GetUpCM()) mIsDone = wasDone;
        break;
    case GETUP_AF:
        // HelpLay runs after the key pose, so its arm targets are the last ones set this cycle.
        GetUpAF();
        HelpLay(mFallDir);
        break;
    case GETUP_BF: GetUpBF(); break;
    case GETUP_CF: GetUpCF(); break;
    case SEAT: Seat(); break;
    case GETUP_AB: GetUpAB(); break;
    case GETUP_BB: GetUpBB(); break;
    case GETUP_CB: GetUpCB(); break;
    // The side phase commands no key pose, only HelpLay's arms and one bent leg.
    case GETUP_SIDE: HelpLay(mFallDir); break;
    case NONE:
    case GETUP_C: break;
    }
}

void GetUp::HelpLay(eFallDir dir)
{
    if (dir == FALL_FRONT)
    {
        // In GETUP_AF, counter values 1 to 19 spread the arms out; at 0 and from 20 on, the arms
        // go straight at shoulder pitch -15.
        if (mPhaseCounter >= 1 && mPhaseCounter <= 19)
        {
            CalculateVel(JID_LARM_1, 0, 20);
            CalculateVel(JID_RARM_1, 0, 20);
            CalculateVel(JID_LARM_2, 95, 100);
            CalculateVel(JID_RARM_2, -95, 100);
            CalculateVel(JID_LARM_3, 0, 100);
            CalculateVel(JID_RARM_3, 0, 100);
            CalculateVel(JID_LARM_4, -75, 100);
            CalculateVel(JID_RARM_4, 75, 100);
        }
        else
        {
            StraightArms(-15);
        }
    }
    else if (dir == FALL_LEFT || dir == FALL_RIGHT)
    {
        // the arm on the lower side reaches out further, the upper leg bends
        const bool left = dir == FALL_LEFT;
        CalculateVel(JID_LARM_2, left ? 95 : 90, 100);
        CalculateVel(JID_RARM_2, left ? -90 : -95, 100);
        CalculateVel(JID_LARM_1, -90, 100);
        CalculateVel(JID_RARM_1, -90, 100);
        CalculateVel(left ? JID_RLEG_3 : JID_LLEG_3, -20, 100);
        CalculateVel(left ? JID_RLEG_4 : JID_LLEG_4, -30, 100);
    }
    else
    {
        // Back falls, unclear lies and any other direction get straight arms at -70. LAY_DOWN
        // always lands here, because it runs with MISTAKE.
        StraightArms(-70);
    }
}

void GetUp::StraightArms(float shoulderPitch)
{
    CalculateVel(JID_LARM_1, shoulderPitch, 100);
    CalculateVel(JID_RARM_1, shoulderPitch, 100);
    for (JointID j : {JID_LARM_2, JID_RARM_2, JID_LARM_3, JID_RARM_3, JID_LARM_4, JID_RARM_4}) CalculateVel(j, 0, 100);
}

void GetUp::LayDown() { ApplyKeyPose(*this, kLayDown); }
void GetUp::Seat() { ApplyKeyPose(*this, kSeat); }
void GetUp::SeatM() { ApplyKeyPose(*this, kSeatM); }
void GetUp::GetUpAB() { ApplyKeyPose(*this, kGetUpAB); }
void GetUp::GetUpBB() { ApplyKeyPose(*this, kGetUpBB); }
void GetUp::GetUpAF() { ApplyKeyPose(*this, kGetUpAF); }
void GetUp::GetUpAM() { ApplyKeyPose(*this, kGetUpAM); }
void GetUp::GetUpBF() { ApplyKeyPose(*this, kGetUpB); }
void GetUp::GetUpBM() { ApplyKeyPose(*this, kGetUpB); }

void GetUp::GetUpCB()
{
    TurnNeck(false, BALL);
    ApplyKeyPose(*this, kGetUpCB);
}

void GetUp::GetUpCF()
{
    TurnNeck(false, BALL);
    ApplyKeyPose(*this, kGetUpC);
}

bool GetUp::GetUpCM()
{
    TurnNeck(false, BALL);
    // A stand force below 5 at the last unclear pose sends the robot back to LAY_DOWN. The counter
    // is zeroed after Execute's own update, so LAY_DOWN starts from 0 on the next cycle.
    if (mWM->GetStandForce() < 5)
    {
        mFallDir = MISTAKE;
        mPhase = LAY_DOWN;
        mPhaseCounter = 0;
        return false;
    }
    ApplyKeyPose(*this, kGetUpC);
    return true;
}
