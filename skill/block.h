// Goalkeeper's block: crouch, then stay, step out or lie out to the side of
// the ball; written for the right side and mirrored for the left.
#ifndef SKILL_BLOCK_H
#define SKILL_BLOCK_H

#include "action.h"
#include "../framework/zeitgeist/class.h"

class Block : public Action
{
public:
    enum ePhase
    {
        DESCEND_BODY = 0,
        LIFT_LEG = 1,
        STEP_OUT = 2,
        LAY_OUT = 3,
    };
    enum eStatus
    {
        STAND = 0,
        STEP = 1,
        LAY = 2,
    };

    Block();
    virtual ~Block() {}

    void Execute() override;
    // Takes the float d, the ball's lateral offset in metres: its sign
    // chooses the side (negative: right), its size stand, step or lay.
    void SetParam(boost::any param) override;

    ePhase mPhase;
    eStatus mStatus;
    float mSpreadAngle;
    int mPhaseCounter;
    ePhase mLastPhase;

protected:
    void ApplyPose();
};

DECLARE_CLASS(Block);

#endif
