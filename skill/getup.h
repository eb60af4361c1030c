// Get-up skill: classifies how the robot lies from the torso's tilt and
// plays the key-pose sequence that brings it back to a crouch.
#ifndef SKILL_GETUP_H
#define SKILL_GETUP_H

#include "action.h"
#include "../framework/zeitgeist/class.h"

// Targets of the second front key pose, degrees (left leg; the right leg
// mirrors the roll and yaw joints).
const float B_LEG_1 = -37.23f;
const float B_LEG_2 = 28.18f;
const float B_LEG_3 = 86.56f;
const float B_LEG_4 = -91.94f;
const float B_LEG_5 = 45.15f;
const float B_LEG_6 = 41.97f;

class GetUp : public Action
{
public:
    enum ePhase
    {
        NONE = 0,
        LAY_DOWN = 1,
        SEATM = 2,
        GETUP_AM = 3,
        GETUP_BM = 4,
        GETUP_CM = 5,
        GETUP_AF = 6,
        GETUP_BF = 7,
        GETUP_CF = 8,
        SEAT = 9,
        GETUP_AB = 10,
        GETUP_BB = 11,
        GETUP_CB = 12,
        GETUP_C = 13,
        GETUP_SIDE = 14,
    };

    // A phase that runs longer restarts the unclear sequence.
    static const int MAX_PHASE_CYCLES = 50;

    GetUp();
    virtual ~GetUp() {}

    void Execute() override;
    // Restarts the skill; the parameter is not used.
    void SetParam(boost::any param) override;

    ePhase mPhase;
    ePhase mLastPhase;
    int mPhaseCounter;
    bool mBegin;
    eFallDir mFallDir;

protected:
    void NextPhase();
    void LayDown();
    void HelpLay(eFallDir dir);
    // Arms straight, shoulders at the given pitch.
    void StraightArms(float shoulderPitch);
    void Seat();
    void SeatM();
    void GetUpAB();
    void GetUpBB();
    void GetUpCB();
    void GetUpAF();
    void GetUpAM();
    void GetUpBF();
    void GetUpBM();
    void GetUpCF();
    // False when the stand check fails: the unclear sequence restarts.
    bool GetUpCM();
};

DECLARE_CLASS(GetUp);

#endif
