/*
 * Plays a kick as a chain of phases. SetParam picks the foot through mirroring and the signs of
 * mLeanAngle and mLRFactor, chooses the forward or side chain, and restarts. Each Execute advances
 * the phase through NextPhase or NextSidePhase, which test the sensed joint angles in mJAngle, the
 * phase counter and body steadiness from the world model; ApplyPose then commands the phase's
 * joint targets. Both chains end in DESCEND_BODY_SLOW, where Settled sets mIsDone, and a phase
 * counted past MAX_PHASE_CYCLES ends the kick at once.
 */
#include "kick.h"
#include "../agent/worldmodel.h"
#include "../framework/zeitgeist/logserver.h"

#include <cmath>

const float Kick::KICK_LEAN_ANGLE = 13;

Kick::Kick()
    : mPhase(DESCEND_BODY), mLastPhase(DESCEND_BODY), mLeanAngle(KICK_LEAN_ANGLE), mSideKickFlag(false), mLRFactor(1),
      mPhaseCountrer(0)
{
}

void Kick::SetParam(boost::any param)
{
    // Only an int is accepted; any other type is logged and the previous settings stay.
    const int* k = boost::any_cast<int>(&param);
    if (k == nullptr)
    {
        GetLog()->Error() << "ERROR:  (Kick) bad_any_cast!\n";
        return;
    }
    // k = -1 kicks left and k = 2 or -2 gives a side kick on that side. Any other k of 0 or more
    // kicks right.
    const bool left = *k < 0;
    mLeanAngle = left ? -KICK_LEAN_ANGLE : KICK_LEAN_ANGLE;
    mUseMirror = left;
    mLRFactor = left ? -1 : 1;
    mIsDone = false;
    mPhase = DESCEND_BODY;
    mPhaseCountrer = 0;
    mSideKickFlag = *k == 2 || *k == -2;
}

bool Kick::CrouchReached() const
{
    // The crouch counts as reached when joint 4 of both legs is within 0.1 of -DESCEND_KNEE_ANGLE
    // and joint 2 of both legs is within 0.1 of 0.
    return std::fabs(mJAngle[JID_LLEG_4] + DESCEND_KNEE_ANGLE) < 0.1f &&
           std::fabs(mJAngle[JID_RLEG_4] + DESCEND_KNEE_ANGLE) < 0.1f && std::fabs(mJAngle[JID_LLEG_2]) < 0.1f &&
           std::fabs(mJAngle[JID_RLEG_2]) < 0.1f;
}

bool Kick::Settled() const
{
    // Looser than the crouch test: joint 2 within 0.5, and the body steady for 0.5.
    return std::fabs(mJAngle[JID_RLEG_2]) < 0.5f && std::fabs(mJAngle[JID_LLEG_2]) < 0.5f && mWM->IsBodySteady(0.5f);
}

// Zeroing the counter makes each time test count from the start of the new phase.
void Kick::SetPhase(TPhase p)
{
    mPhase = p;
    mPhaseCountrer = 0;
}

// Tests in sequence: a transition lets the next phase's test run in the
// same cycle (with the counter at 0, so only pose tests can pass).
void Kick::NextPhase()
{
    if (mPhase == DESCEND_BODY && CrouchReached() && mWM->IsBodySteady(0.9f)) SetPhase(LEAN);
    // LEAN lasts until its counter passes 20.
    if (mPhase == LEAN && mPhaseCountrer > 20) SetPhase(MOVE_BACK_LEG);
    // These thresholds lie short of MOVE_BACK_LEG's own targets (65, -110 and -45 on joints 3, 4
    // and 5). The swing therefore starts before the leg is fully back, once at least 16 cycles
    // have been counted.
    if (mPhase == MOVE_BACK_LEG && mPhaseCountrer > 15 && mJAngle[JID_RLEG_4] < -25 && mJAngle[JID_RLEG_3] > 25 &&
        mJAngle[JID_RLEG_5] < -5)
        SetPhase(SWING);
    if (mPhase == SWING && mJAngle[JID_RLEG_3] > 89) SetPhase(GET_BACK);
    // mLRFactor flips the sign test: a right kick needs joint 2 below 0, a left kick above 0.
    // Joint 3 must also be within 0.5 of 56.
    if (mPhase == GET_BACK && mLRFactor * mJAngle[JID_RLEG_2] < 0 && std::fabs(mJAngle[JID_RLEG_3] - 56) < 0.5f)
        SetPhase(DESCEND_BODY_SLOW);
    if (mPhase == DESCEND_BODY_SLOW && Settled()) mIsDone = true;
}

void Kick::NextSidePhase()
{
    // The side chain accepts the crouch at a steadiness of 0.8 instead of 0.9, then moves on by
    // fixed counts: LEANFORTURN past 10, TURN past 20, CHANGESTAND past 10.
    if (mPhase == DESCEND_BODY && CrouchReached() && mWM->IsBodySteady(0.8f)) SetPhase(LEANFORTURN);
    if (mPhase == LEANFORTURN && mPhaseCountrer > 10) SetPhase(TURN);
    if (mPhase == TURN && mPhaseCountrer > 20) SetPhase(CHANGESTAND);
    if (mPhase == CHANGESTAND && mPhaseCountrer > 10) SetPhase(DESCEND_BODY_SLOW);
    if (mPhase == DESCEND_BODY_SLOW && Settled()) mIsDone = true;
}

void Kick::Execute()
{
    TurnNeck(false, BALL);
    mLastPhase = mPhase;
    // Tested before any transition, so a counter past 150 in any phase, including
    // DESCEND_BODY_SLOW, ends the kick.
    if (mPhaseCountrer > MAX_PHASE_CYCLES)
    {
        // A pose that is never reached must not hold the agent for ever:
        // the kick ends resting in the slow descent.
        SetPhase(DESCEND_BODY_SLOW);
        mIsDone = true;
    }
    else if (mSideKickFlag)
    {
        NextSidePhase();
    }
    else
    {
        NextPhase();
    }

    // Joint 1 of both legs is zeroed every cycle; GET_BACK, TURN and CHANGESTAND set it again in
    // ApplyPose.
    CalculateVel(JID_LLEG_1, 0, 100);
    CalculateVel(JID_RLEG_1, 0, 100);
    HoldArms(100, 100);
    ApplyPose();

    // mLastPhase was taken before the transitions, so a phase change this cycle starts the new
    // phase's counter at 0.
    if (mPhase == mLastPhase)
        ++mPhaseCountrer;
    else
        mPhaseCountrer = 0;
}

void Kick::KickArms()
{
    CalculateVel(JID_LARM_1, -90, 100);
    CalculateVel(JID_RARM_1, -90, 100);
    CalculateVel(JID_LARM_2, 0, 100);
    CalculateVel(JID_RARM_2, 0, 100);
    CalculateVel(JID_LARM_3, -90, 100);
    CalculateVel(JID_RARM_3, 90, 100);
    CalculateVel(JID_LARM_4, 0, 100);
    CalculateVel(JID_RARM_4, 0, 100);
}

void Kick::ApplyPose()
{
    const float lean = mLeanAngle;
    switch (mPhase)
    {
    case DESCEND_BODY: DescendBody(0.2f); break;
    case DESCEND_BODY_SLOW: DescendBody(1); break;
    // Both lean phases share one pose: joint 2 at -lean and joint 6 at +lean on both legs, with
    // joints 3 to 5 at the crouch. That is -13 and 13 for the right foot, and 13 and -13 for the
    // left.
    case LEAN:
    case LEANFORTURN:
        CalculateVel(JID_LLEG_2, -lean, 100);
        CalculateVel(JID_RLEG_2, -lean, 100);
        CalculateVel(JID_LLEG_3, DESCEND_HIP_ANGLE, 100);
        CalculateVel(JID_RLEG_3, DESCEND_HIP_ANGLE, 100);
        CalculateVel(JID_LLEG_4, -DESCEND_KNEE_ANGLE, 100);
        CalculateVel(JID_RLEG_4, -DESCEND_KNEE_ANGLE, 100);
        CalculateVel(JID_LLEG_5, DESCEND_ANKLE_ANGLE, 100);
        CalculateVel(JID_RLEG_5, DESCEND_ANKLE_ANGLE, 100);
        CalculateVel(JID_RLEG_6, lean, 100);
        CalculateVel(JID_LLEG_6, lean, 100);
        break;
    case MOVE_BACK_LEG:
        CalculateVel(JID_LLEG_2, -lean, 100);
        CalculateVel(JID_RLEG_2, -lean, 100);
        CalculateVel(JID_LLEG_3, 9.5973015f, 100);
        CalculateVel(JID_LLEG_4, -8.244499f, 100);
        CalculateVel(JID_LLEG_5, 20.647202f, 100);
        CalculateVel(JID_RLEG_6, lean, 100);
        CalculateVel(JID_LLEG_6, lean, 100);
        CalculateVel(JID_RLEG_3, 65, 100);
        CalculateVel(JID_RLEG_4, -110, 100);
        CalculateVel(JID_RLEG_5, -45, 100);
        KickArms();
        break;
    case SWING:
        CalculateVel(JID_LLEG_2, 0, 100);
        CalculateVel(JID_RLEG_2, -lean, 100);
        CalculateVel(JID_LLEG_3, 0.5973015f, 100);
        CalculateVel(JID_LLEG_4, -25.2445f, 100);
        CalculateVel(JID_LLEG_5, 25.647202f, 100);
        CalculateVel(JID_RLEG_6, lean, 100);
        CalculateVel(JID_LLEG_6, lean, 100);
        // the kicking leg swings at fixed velocities
        mJVel[JID_RLEG_3] = 70;
        mJVel[JID_RLEG_4] = 100;
        mJVel[JID_RLEG_5] = 100;
        KickArms();
        break;
    case GET_BACK:
        CalculateVel(JID_LLEG_1, 0, 100);
        CalculateVel(JID_RLEG_1, 0, 100);
        CalculateVel(JID_LLEG_2, -lean, 100);
        CalculateVel(JID_RLEG_2, -lean, 100);
        CalculateVel(JID_LLEG_6, lean, 100);
        CalculateVel(JID_RLEG_6, lean, 100);
        LiftRightLeg();
        break;
    case TURN:
        CalculateVel(JID_LLEG_1, -65, 100);
        CalculateVel(JID_RLEG_1, -65, 100);
        CalculateVel(JID_LLEG_2, 0, 100);
        CalculateVel(JID_RLEG_2, 0, 100);
        CalculateVel(JID_LLEG_3, DESCEND_HIP_ANGLE, 100);
        CalculateVel(JID_RLEG_3, DESCEND_HIP_ANGLE, 100);
        CalculateVel(JID_LLEG_4, -69.2445f, 100);
        CalculateVel(JID_RLEG_4, -69.2445f, 100);
        {
            // The ankle target drops by 3 for the last cycles of TURN, once its counter passes 15.
            const float ankle = mPhaseCountrer > 15 ? 13.647202f : 16.647202f;
            CalculateVel(JID_LLEG_5, ankle, 100);
            CalculateVel(JID_RLEG_5, ankle, 100);
        }
        CalculateVel(JID_RLEG_6, 0, 100);
        CalculateVel(JID_LLEG_6, 0, 100);
        break;
    case CHANGESTAND:
        // CHANGESTAND moves every leg joint at up to 10 per cycle, using 1.5 times the lean, e.g.
        // 19.5 for the right foot.
        CalculateVel(JID_LLEG_1, -45, 10);
        CalculateVel(JID_RLEG_1, -45, 10);
        CalculateVel(JID_LLEG_2, 1.5f * lean, 10);
        CalculateVel(JID_RLEG_2, 1.5f * lean, 10);
        CalculateVel(JID_LLEG_3, DESCEND_HIP_ANGLE, 10);
        CalculateVel(JID_RLEG_3, 19.597301f, 10);
        CalculateVel(JID_LLEG_4, -DESCEND_KNEE_ANGLE, 10);
        CalculateVel(JID_RLEG_4, -85.2445f, 10);
        CalculateVel(JID_LLEG_5, DESCEND_ANKLE_ANGLE, 10);
        CalculateVel(JID_RLEG_5, 28.647202f, 10);
        CalculateVel(JID_RLEG_6, -1.5f * lean, 10);
        CalculateVel(JID_LLEG_6, -1.5f * lean, 10);
        break;
    case LEANFORPASS:
    case MOVE_FRONT_LEG:
    case SIDE_KICK: break;
    }
}
