/*
 * Makes the goalkeeper block pose. SetParam turns a signed lateral offset into a status, a spread
 * angle and a mirror flag, and restarts the phase. Each later Execute moves the phase from
 * DESCEND_BODY through LIFT_LEG to STEP_OUT or LAY_OUT, and ApplyPose sets joint velocities for
 * that phase. mPhaseCounter counts the consecutive cycles spent in one phase and drives both the
 * transitions and the done flag.
 */
#include "block.h"
#include "../framework/zeitgeist/logserver.h"

#include <cmath>

Block::Block()
    : mPhase(DESCEND_BODY), mStatus(STAND), mSpreadAngle(45), mPhaseCounter(0), mLastPhase(DESCEND_BODY)
{
}

void Block::SetParam(boost::any param)
{
    // A held value that is not a float, even a double, gives a null pointer here. A null pointer
    // or a non-finite value leaves the old settings in place.
    const float* p = boost::any_cast<float>(&param);
    if (p == nullptr || !std::isfinite(*p))
    {
        GetLog()->Error() << "ERROR:  (Block) bad_any_cast!\n";
        return;
    }
    const float d = *p;
    const float a = std::fabs(d);
    float spread;
    if (a < 0.04)
    {
        mStatus = STAND;
        spread = 0;
    }
    else if (a > 0.35)
    {
        mStatus = LAY;
        spread = 50;
    }
    else
    {
        mStatus = STEP;
        const float reach = a - 0.04f;
        // reach + 0.04 equals a, so the sine is 2a, which is at most 0.7 in this branch. For
        // example, a = 0.2 gives asin(0.4) ≈ 0.4115 rad, about 23.6 degrees.
        spread = static_cast<float>(std::asin((reach + 0.04) * 0.5 * 4) * 57.29577951308232);
    }
    mUseMirror = !(d < 0);
    // A negative d keeps the pose unmirrored with a positive angle; a positive or zero d mirrors
    // the pose and negates the angle.
    mSpreadAngle = d < 0 ? spread : -spread;
    mPhaseCounter = 0;
    mIsDone = false;
    mPhase = DESCEND_BODY;
}

void Block::Execute()
{
    TurnNeck(false, BALL);

    if (mPhase == DESCEND_BODY)
    {
        // Right after SetParam the counter is 0, so a step or lay leaves the crouch on the first
        // cycle, while a stand stays crouched.
        if (mPhaseCounter < 3 && mStatus != STAND) mPhase = LIFT_LEG;
    }
    else if (mPhase == LIFT_LEG && mPhaseCounter > 3)
    {
        if (mStatus == STEP) mPhase = STEP_OUT;
        else if (mStatus == LAY) mPhase = LAY_OUT;
    }

    HoldArms(100, 100);
    ApplyPose();

    // After more than 50 cycles in one phase the block reports done; a phase change resets the
    // count to 0.
    if (mPhase == mLastPhase)
    {
        if (++mPhaseCounter > 50) mIsDone = true;
    }
    else
    {
        mPhaseCounter = 0;
    }
    mLastPhase = mPhase;
}

void Block::ApplyPose()
{
    const float s = mSpreadAngle;
    switch (mPhase)
    {
    case DESCEND_BODY: DescendBody(1); break;
    case LIFT_LEG:
        for (JointID j : {JID_LLEG_1, JID_RLEG_1, JID_LLEG_2, JID_RLEG_2}) CalculateVel(j, 0, 100);
        LiftRightLeg();
        CalculateVel(JID_RLEG_6, 0, 100);
        CalculateVel(JID_LLEG_6, 0, 100);
        break;
    case STEP_OUT:
        CalculateVel(JID_LLEG_1, 0, 100);
        CalculateVel(JID_RLEG_1, 0, 100);
        CalculateVel(JID_LLEG_2, s, 100);
        CalculateVel(JID_RLEG_2, -s, 100);
        CalculateVel(JID_LLEG_6, -s, 100);
        CalculateVel(JID_RLEG_6, s, 100);
        CalculateVel(JID_LLEG_3, 0, 14.798651f);
        CalculateVel(JID_RLEG_3, 0, 14.798651f);
        CalculateVel(JID_LLEG_4, 0, 32.62225f);
        CalculateVel(JID_RLEG_4, 0, 32.62225f);
        CalculateVel(JID_LLEG_5, 0, 17.8236f);
        CalculateVel(JID_RLEG_5, 0, 17.8236f);
        break;
    case LAY_OUT:
        // the arms are thrown up at a fixed velocity
        mJVel[JID_LARM_1] = 100;
        mJVel[JID_RARM_1] = 100;
        CalculateVel(JID_LLEG_1, -90, 100);
        CalculateVel(JID_RLEG_1, -90, 100);
        CalculateVel(JID_LLEG_2, s, 100);
        CalculateVel(JID_RLEG_2, -s, 100);
        CalculateVel(JID_LLEG_3, 50, 100);
        CalculateVel(JID_RLEG_3, 50, 100);
        CalculateVel(JID_LLEG_4, 0, 100);
        CalculateVel(JID_RLEG_4, 0, 100);
        CalculateVel(JID_LLEG_5, 0, 100);
        CalculateVel(JID_RLEG_5, -40, 100);
        CalculateVel(JID_RLEG_6, 0, 100);
        CalculateVel(JID_LLEG_6, 0, 100);
        break;
    }
}
