/*
 * Walks by following a Trajectory resource cached in OnLink. Walking or Stop moves the phase from
 * PREPARE through FIRST_STEP into repeated NORMAL_STEPs, or into LAST_STEP and then STOP. Each
 * Execute asks the trajectory for torso and foot matrices at the phase time and solves both legs
 * with CalIKJAngle. Each joint is then commanded at the error between the IK angle and the sensed
 * angle, divided by mSlowGain. Phase time is counted in 0.02 s world-model cycles, and the parity
 * of mTotalStep picks the holding leg. SetStepSize and SetTurnStepSize clamp the request and
 * regenerate the trajectory.
 */
#include "walk.h"
#include "../agent/worldmodel.h"
#include "../framework/zeitgeist/logserver.h"
#include "../utils/agentdir.h"

#include <cmath>

namespace
{
const double kDegToRad = 0.017453292519943295;
const double kRadToDeg = 57.29577951308232;
const double kCycle = 0.02;
// Slack of a step-time window, the same as the trajectory's own windows:
// t is counted in whole cycles and must not drop a window end by rounding.
const double kTimeSlack = 0.00001;

// Both window ends are inclusive and widened by kTimeSlack.
bool InWindow(double t, double from, double to) { return t >= from - kTimeSlack && t <= to + kTimeSlack; }
} // namespace

Walk::Walk()
    : mPhase(PREPARE), mPhaseTime(0), mPhaseCycle(0), mPhaseStartCycle(0), mLeftFirstMove(true), mTotalStep(0),
      mSlowGain(0.1f), mWalkingSlowGain(0.035f), mDsX(0), mDsY(0), mTurnAngleDeg(0)
{
    mTorsoMatrix.Identity();
    mHoldFootMatrix.Identity();
    mMoveFootMatrix.Identity();
}

void Walk::OnLink()
{
    Action::OnLink();
    mPhase = PREPARE;
    mLeftFirstMove = true;
    mTotalStep = 0;
    // If the cache fails, Execute skips the legs and only the arms move.
    mTrajectory.Cache(GetCore(), AgentDirectory(*this) + "/trajectory");
    if (mTrajectory.expired()) GetLog()->Error() << "(Walk) ERROR: Trajectory not found.\n";
}

// Rounds half away from zero. For example, 0.06 s gives 3 + 0.5, so 3 cycles, and 0.022 s gives
// 1.1 + 0.5, so 1 cycle.
int Walk::CycleCount(float seconds)
{
    float n = seconds / 0.02f;
    n = n > 0 ? n + 0.5f : n - 0.5f;
    return static_cast<int>(n);
}

int Walk::CurrentCycle() const { return static_cast<int>(mWM->CurrentCycle); }

void Walk::CommandLeg(bool left)
{
    // IK angles are in radians and mJAngle in degrees, so the sensed angle is converted. A smaller
    // mSlowGain gives a larger velocity for the same error: 0.02 rad gives 0.05 at gain 0.4 and
    // 0.25 at gain 0.08.
    const float* a = left ? mIKJAngleLeft : mIKJAngleRight;
    const int first = left ? JID_LLEG_1 : JID_RLEG_1;
    for (int i = 0; i < 6; ++i)
    {
        const int j = first + 2 * i;
        const float sensed = static_cast<float>(mJAngle[j] * kDegToRad);
        mJVel[j] = (a[i] - sensed) / mSlowGain;
    }
}

void Walk::ApplyTrajectory(bool lefthold)
{
    // The holding leg is solved first. If its solve fails, neither leg gets a new command this
    // cycle; if only the moving leg's solve fails, just that leg goes without one.
    if (!CalIKJAngle(mTorsoMatrix, mHoldFootMatrix, lefthold)) return;
    CommandLeg(lefthold);
    if (!CalIKJAngle(mTorsoMatrix, mMoveFootMatrix, !lefthold)) return;
    CommandLeg(!lefthold);
}

// Besides testing, this overwrites the matrices and IK angles with the start pose at time 0. Only
// joint 4 of each leg is compared, within 1.5 degrees.
bool Walk::PrepareReached()
{
    boost::shared_ptr<Trajectory> traj = mTrajectory.get();
    if (!traj) return false;
    if (!traj->GetStartTrajectoryMatrix(0, mTorsoMatrix, mHoldFootMatrix, mMoveFootMatrix, true)) return false;
    if (!CalIKJAngle(mTorsoMatrix, mHoldFootMatrix, true)) return false;
    if (!CalIKJAngle(mTorsoMatrix, mMoveFootMatrix, false)) return false;
    return std::fabs(mJAngle[JID_LLEG_4] - mIKJAngleLeft[3] * kRadToDeg) < 1.5 &&
           std::fabs(mJAngle[JID_RLEG_4] - mIKJAngleRight[3] * kRadToDeg) < 1.5;
}

bool Walk::StepDone(const Trajectory& traj) const
{
    // A normal step's counter starts at CycleCount(Tc), so ending at 2 * CycleCount(Tc) - 1 spans
    // CycleCount(Tc) cycles; Tc = 0.06 runs cycles 3, 4 and 5.
    return (mPhase == FIRST_STEP && mPhaseCycle >= CycleCount(traj.GetTs())) ||
           (mPhase == NORMAL_STEP && mPhaseCycle >= 2 * CycleCount(traj.GetTc()) - 1);
}

void Walk::Walking()
{
    mSlowGain = mWalkingSlowGain;
    boost::shared_ptr<Trajectory> traj = mTrajectory.get();
    if (!traj)
    {
        GetLog()->Error() << "(Walk) ERROR: Trajectory not found.\n";
        return;
    }
    if (mPhase == PREPARE && PrepareReached())
    {
        mPhase = FIRST_STEP;
        mPhaseCycle = 0;
        mPhaseStartCycle = CurrentCycle();
    }
    // Each finished step starts another normal step. The counter is preset to Execute's Tc offset,
    // and the new count's parity swaps the holding leg.
    if (StepDone(*traj))
    {
        mPhase = NORMAL_STEP;
        mPhaseStartCycle = CurrentCycle();
        mPhaseCycle = CycleCount(traj->GetTc());
        ++mTotalStep;
    }
}

void Walk::Stop()
{
    boost::shared_ptr<Trajectory> traj = mTrajectory.get();
    if (!traj)
    {
        // nothing to step with: the walk is over at once
        mPhase = STOP;
        mIsDone = true;
        return;
    }
    if (mPhase == PREPARE && PrepareReached())
    {
        mPhase = STOP;
        // Returns before the done test, so mIsDone is set on the next call.
        return;
    }
    mSlowGain = 0.2f;
    // A step that ends while stopping becomes the last step instead of a normal one.
    if (StepDone(*traj))
    {
        mPhase = LAST_STEP;
        ++mTotalStep;
        mPhaseCycle = 0;
        mPhaseStartCycle = CurrentCycle();
    }
    // LAST_STEP runs for CycleCount(Te + Td) cycles: Td on the walking trajectory, then Te on the
    // end pattern.
    if (mPhase == LAST_STEP && mPhaseCycle >= CycleCount(traj->GetTe() + traj->GetTd()))
    {
        mPhase = STOP;
        mPhaseCycle = 0;
        mPhaseStartCycle = CurrentCycle();
    }
    if (mPhase == STOP) mIsDone = true;
}

void Walk::Execute()
{
    boost::shared_ptr<Trajectory> traj = mTrajectory.get();
    if (traj)
    {
        // Step times are whole cycles counted in double; the window ends get
        // the trajectory's slack, so the last cycle of a step moves the legs.
        const bool oddStep = (mTotalStep % 2) != 0;
        switch (mPhase)
        {
        case PREPARE:
            // PREPARE eases into the start pose at gain 0.4, with the left leg holding.
            mSlowGain = 0.4f;
            if (traj->GetStartTrajectoryMatrix(0, mTorsoMatrix, mHoldFootMatrix, mMoveFootMatrix, true))
                ApplyTrajectory(true);
            break;
        case FIRST_STEP:
            mPhaseCycle = CurrentCycle() - mPhaseStartCycle;
            mPhaseTime = mPhaseCycle * kCycle;
            if (InWindow(mPhaseTime, 0, traj->GetTs()) &&
                traj->GetStartTrajectoryMatrix(static_cast<float>(mPhaseTime), mTorsoMatrix, mHoldFootMatrix,
                                               mMoveFootMatrix, false))
                ApplyTrajectory(false);
            break;
        case NORMAL_STEP:
            // The offset puts normal-step time in [Tc, 2Tc]; with Tc = 0.06 the three cycles give
            // 0.06, 0.08 and 0.10 s.
            mPhaseCycle = CurrentCycle() + CycleCount(traj->GetTc()) - mPhaseStartCycle;
            mPhaseTime = mPhaseCycle * kCycle;
            if (InWindow(mPhaseTime, traj->GetTc(), 2.0 * traj->GetTc()) &&
                traj->GetTrajectoryMatrix(static_cast<float>(mPhaseTime), mTorsoMatrix, mHoldFootMatrix,
                                          mMoveFootMatrix, oddStep))
                ApplyTrajectory(oddStep);
            break;
        case LAST_STEP:
        {
            mPhaseCycle = CurrentCycle() - mPhaseStartCycle;
            mPhaseTime = mPhaseCycle * kCycle;
            const double td = traj->GetTd();
            if (mPhaseTime <= td)
            {
                // For the first Td seconds, the walking trajectory continues from Tc.
                traj->GetTrajectoryMatrix(static_cast<float>(mPhaseTime + traj->GetTc()), mTorsoMatrix,
                                          mHoldFootMatrix, mMoveFootMatrix, oddStep);
            }
            else
            {
                // After Td, the end pattern runs on the time past Td, with gain 0.06.
                mSlowGain = 0.06f;
                const double te = mPhaseTime - td;
                if (InWindow(te, 0, traj->GetTe()))
                    traj->GetEndTrajectoryMatrix(static_cast<float>(te), mTorsoMatrix, mHoldFootMatrix,
                                                 mMoveFootMatrix, oddStep);
            }
            // past the end pattern the legs hold its last pose
            ApplyTrajectory(oddStep);
            break;
        }
        case MARK_TIME_STEP:
        case STOP: break;
        }
    }
    MoveArms();
}

void Walk::MoveArms()
{
    HoldArms(20, 5);

    boost::shared_ptr<Trajectory> traj = mTrajectory.get();
    if (mPhase != NORMAL_STEP || !traj) return;
    // upper arms swing from -30 toward 30 over the step
    const float tc = traj->GetTc();
    // With Tc = 0.06, phase cycles 3, 4 and 5 give about -30, -10 and 10.
    const float s = static_cast<float>(((mPhaseCycle * kCycle) - tc) / tc * 60 - 30);
    const bool odd = (mTotalStep % 2) != 0;
    CalculateVel(JID_LARM_1, odd ? s - 90 : -90 - s, 20);
    CalculateVel(JID_RARM_1, odd ? -90 - s : s - 90, 20);
}

bool Walk::GeneralTrajectory()
{
    boost::shared_ptr<Trajectory> traj = mTrajectory.get();
    if (!traj || !traj->General())
    {
        GetLog()->Error() << "(Walk) ERROR: Trajectory general failed.\n";
        return false;
    }
    return true;
}

void Walk::SendStepParams(float lateral, float forward, float tc, float td, float tm, float xed, float xsd,
                          float hao, float turn)
{
    boost::shared_ptr<Trajectory> traj = mTrajectory.get();
    if (!traj) return;  // the values are recorded, there is nothing to drive
    // Slot 7 is always 0.23; the other slots take the arguments in order.
    const float params[10] = {lateral, forward, tc, td, tm, xed, xsd, 0.23f, hao, turn};
    traj->SetParams(params);
    GeneralTrajectory();
}

void Walk::SetStepSize(float dsX, float dsY, float turnAngleDeg)
{
    if (!std::isfinite(dsX) || !std::isfinite(dsY) || !std::isfinite(turnAngleDeg)) return;
    // A request within 0.001 on both step sizes and within 5 on the turn keeps the current
    // trajectory.
    if (std::fabs(mDsX - dsX) < 0.001f && std::fabs(mDsY - dsY) < 0.001f && std::fabs(mTurnAngleDeg - turnAngleDeg) < 5)
        return;

    bool backward = false;
    float xed, xsd;
    // dsX is clamped to [-0.16, 0.16]. Inside that range, xed = 0.72|dsX| and xsd = 0.3|dsX|; at
    // 0.16 these equal the clamp values 0.1152 and 0.048, and dsX = 0.1 gives 0.072 and 0.03. dsY
    // is not clamped.
    if (dsX <= -0.16f)
    {
        dsX = -0.16f;
        backward = true;
        xed = 0.1152f;
        xsd = 0.048f;
    }
    else if (dsX < 0.16f)
    {
        xed = static_cast<float>(0.72 * std::fabs(dsX));
        xsd = static_cast<float>(0.3 * std::fabs(dsX));
        backward = dsX < 0;
    }
    else
    {
        dsX = 0.16f;
        xed = 0.1152f;
        xsd = 0.048f;
    }
    // a step of zero length has no direction: step forward a hair, as
    // turning on the spot does
    if (dsX == 0 && dsY == 0) dsX = 0.00001f;

    // The clamped value is stored. Repeating an out-of-range request, such as dsX = 0.3 against
    // the stored 0.16, passes the change test and regenerates the trajectory each time.
    mDsX = dsX;
    mDsY = dsY;
    mTurnAngleDeg = turnAngleDeg;
    mWalkingSlowGain = 0.08f;
    SendStepParams(dsY, dsX, 0.11f, 0.022f, 0.055f, xed, xsd, backward ? 0.09f : 0.14f, turnAngleDeg);
}

void Walk::SetTurnStepSize(float turnAngleDeg)
{
    if (!std::isfinite(turnAngleDeg)) return;
    if (std::fabs(mTurnAngleDeg - turnAngleDeg) < 0.0001f) return;

    mDsX = 0.00001f;
    mDsY = 0;
    // Clamped to ±10, with magnitudes under 7 raised to 7: 3 gives 7, -12 gives -10, and 0 stays
    // 0. As above, a repeated request of 3 differs from the stored 7 and is sent again.
    float turn = turnAngleDeg > 10 ? 10.0f : (turnAngleDeg < -10 ? -10.0f : turnAngleDeg);
    if (turn > 0 && turn < 7) turn = 7;
    if (turn < 0 && turn > -7) turn = -7;
    mTurnAngleDeg = turn;
    mWalkingSlowGain = 0.09f;
    // A Tc of 0.06 s makes each normal turning step 3 cycles long.
    SendStepParams(0, 0.00001f, 0.06f, 0.024f, 0.054f, 0, 0, 0.1f, mTurnAngleDeg);
}
