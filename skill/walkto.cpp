/*
 * Plans the walk-to skill once per gait step and feeds the result into Walk's step size. Execute
 * decides when to plan, UpdateWalkState picks a state from the world model (or REVOLVE for
 * robot-relative targets), and the matching Execute* method turns it into a step through
 * SetStepSize and SuccedStep, which ramps mCurrentStepSize by bounded amounts. mWalkingCounter is
 * the shared speed level: it rises by one per world-frame plan, sets the fast step length, falls
 * by three on a slowed exit and by one per brake. SetParam must come before Execute, and
 * ResetTarget changes the target mid-walk.
 */
#include "walkto.h"
#include "../agent/worldmodel.h"
#include "../framework/zeitgeist/logserver.h"
#include "../utils/anglewrap.h"
#include "../utils/geometry.h"
#include "../utils/smp_func.h"

#include <cmath>
#include <iostream>

namespace
{
// Clamps v to [-bound, bound] for bound ≥ 0, e.g. Limit(0.05, 0.02) is 0.02 and Limit(-7, 3) is
// -3.
float Limit(float v, float bound) { return v > bound ? bound : (v < -bound ? -bound : v); }

// v moved toward target by at most step.
float MoveToward(float v, float target, float step)
{
    // A gap within step is closed in one call, so the value lands on target instead of stepping
    // past it; e.g. 0.05 toward 0.1 with step 0.02 gives 0.07.
    if (std::fabs(target - v) <= step) return target;
    return target > v ? v + step : v - step;
}

// Sum of v, v - step, v - 2 step ... (toward zero) while above step.
float RunOut(float v, float step)
{
    // E.g. RunOut(0.07, 0.02) sums 0.07 + 0.05 + 0.03 = 0.15 and stops at 0.01. A value at or
    // below step gives 0. ExecuteRevolve uses this as the distance still covered while SuccedStep
    // ramps a step down.
    float sum = 0;
    while (std::fabs(v) > step)
    {
        sum += v;
        v = v > 0 ? v - step : v + step;
    }
    return sum;
}

// Whichever of y - 0.04 and y + 0.04 is smaller in magnitude.
float NearerSide(float y)
{
    // E.g. y = 0.03 gives -0.01 and y = -0.1 gives -0.06.
    const float a = y - 0.04f, b = y + 0.04f;
    return std::fabs(a) <= std::fabs(b) ? a : b;
}

} // namespace

// mCurrentStepSize starts at 0.001 per component, not at zero, and SetParam restores the same
// value.
WalkTo::WalkTo()
    : mTargetDirAng(0), mTargetDirVec(0, 1), mDirErrBnd(-10, 10), mUseWorldInf(false), mWalkToType(WALK_TO_POINT),
      mWalkState(WAITING), mWalkingCounter(0), mCurrentStep(0), mStopFlag(false), mBrakeFlag(false), backing(false),
      boundarySame(false), mMarkCounter(0), mDeltaAngle(0), mDeltaLocalY(0), mCurrentStepSize(0.001f, 0.001f, 0.001f)
{
}

const WalkToParam* WalkTo::TakeParam(const boost::any& param)
{
    // The pointer form of any_cast gives null instead of throwing on a wrong type. The pointer
    // refers into param, so callers use it only while param lives.
    const WalkToParam* p = boost::any_cast<WalkToParam>(&param);
    if (p == nullptr)
    {
        GetLog()->Error() << "ERROR:  (WalkTo) bad_any_cast!\n";
        return nullptr;
    }
    // Non-finite targets are refused before any member changes, so a bad parameter leaves the
    // running walk untouched.
    if (!IsFinite(p->TgtPnt) || !std::isfinite(p->DirAng) || !IsFinite(p->DirVec) || !IsFinite(p->ErrBnd))
    {
        GetLog()->Error() << "ERROR:  (WalkTo) target or direction not finite!\n";
        return nullptr;
    }
    return p;
}

void WalkTo::SetParam(boost::any param)
{
    const WalkToParam* p = TakeParam(param);
    if (p == nullptr) return;
    // Full restart: the gait goes back to PREPARE, so Execute plans again on its next call.
    mIsDone = false;
    mPhase = PREPARE;
    mPhaseTime = 0;
    mTargetPoint = p->TgtPnt;
    mTargetDirAng = p->DirAng;
    mTargetDirVec = p->DirVec;
    mDirErrBnd = p->ErrBnd;
    mUseWorldInf = p->UseWorldInf;
    mWalkToType = p->type;
    mLeftFirstMove = true;
    mTotalStep = 0;
    mStopFlag = false;
    mStopSignal = false;
    mBrakeFlag = false;
    // The first step is 0.02 backward, with no lateral or turn part, until the first plan replaces
    // it.
    SetStepSize(-0.02f, 0, 0);
    mWalkState = WAITING;
    mWalkingCounter = 0;
    mCurrentStepSize = salt::Vector3f(0.001f, 0.001f, 0.001f);
}

void WalkTo::ResetTarget(boost::any param)
{
    const WalkToParam* p = TakeParam(param);
    if (p == nullptr) return;
    mTargetPoint = p->TgtPnt;
    if (p->UseWorldInf)
    {
        mUseWorldInf = true;
        mWalkToType = p->type;
        mTargetDirVec = p->DirVec;
        // a dribble keeps its direction while the last window is open
        const bool windowOpen = std::fabs(mDirErrBnd.x() * mDirErrBnd.y()) >= 0.0001f;
        // The window counts as closed when either bound is zero. ExecuteForward zeroes both, so
        // after a forward stretch a dribble retarget takes its new angle and window.
        if (!(p->type == WALK_TO_DRIBBLE && windowOpen))
        {
            mTargetDirAng = p->DirAng;
            mDirErrBnd = p->ErrBnd;
        }
        return;
    }
    // Robot-relative target: every field is replaced and world-frame planning is switched off, so
    // UpdateWalkState will choose REVOLVE.
    mTargetDirAng = p->DirAng;
    mDirErrBnd = p->ErrBnd;
    mTargetDirVec = p->DirVec;
    mWalkToType = p->type;
    mUseWorldInf = false;
}

void WalkTo::Brake()
{
    // One speed level less per call, floored at 0. Together with the near-zero step, this ramps
    // the gait down over several plans.
    mWalkingCounter -= 1;
    if (mWalkingCounter < 0) mWalkingCounter = 0;
    SuccedStep(0.000001f, 0.000001f, 0.0000001f);
}

void WalkTo::Execute()
{
    // Once stopping, no more planning is done. Only Walk's stop transitions run, until mIsDone is
    // set.
    if (mStopFlag)
    {
        Stop();
    }
    else
    {
        bool plan = false;
        // Plans at most once per gait step. It always plans in PREPARE. In NORMAL_STEP it plans
        // only for a step not yet planned, and only after 1.21 tc on odd steps or 1.61 tc on even
        // ones.
        if (mPhase == PREPARE)
        {
            plan = true;
        }
        else if (mPhase == NORMAL_STEP && mTotalStep != mCurrentStep)
        {
            boost::shared_ptr<Trajectory> traj = mTrajectory.get();
            if (traj)
            {
                const double tc = traj->GetTc();
                plan = (mTotalStep % 2 != 0) ? mPhaseTime > 1.21 * tc : mPhaseTime > 1.61 * tc;
            }
        }

        if (plan)
        {
            // Marks the step as planned, so the check above blocks a second plan for it.
            mCurrentStep = mTotalStep;
            UpdateWalkState();
            switch (mWalkState)
            {
            case MARKING: ExecuteMarking(); break;
            case FORWARD: ExecuteForward(); break;
            case TURN: ExecuteTurn(); break;
            case REVOLVE: ExecuteRevolve(); break;
            case DRIBBLE: ExecuteDribble(); break;
            // WAITING ends the walk through the stop path below. BACKWARD plans nothing and keeps
            // the last step size.
            case WAITING: mStopFlag = true; break;
            case BACKWARD: break;
            }

            bool braking = false;
            // A stop signal while still moving (speed level above zero and step length at least
            // 0.01) brakes instead of stopping. Only a slow or level-zero walk stops at once.
            if (mStopSignal)
            {
                if (mWalkingCounter != 0 && mCurrentStepSize.Length() >= 0.01f)
                {
                    mBrakeFlag = true;
                    Brake();
                    braking = true;
                }
                else
                {
                    mStopFlag = true;
                }
            }
            // If this plan did not brake, a brake flag set by ExecuteFastSpeed still brakes.
            // Otherwise each world-frame plan raises the speed level by one.
            if (!braking)
            {
                if (mBrakeFlag)
                    Brake();
                else if (mUseWorldInf)
                    mWalkingCounter += 1;
            }
        }

        if (mStopFlag)
            Stop();
        else
            Walking();
    }

    // Runs every cycle, after planning and before Walk::Execute moves the legs.
    mWM->GetMyLastStepSize(mCurrentStepSize);
    Walk::Execute();
    TurnNeck(false, BALL);
}

void WalkTo::UpdateWalkState()
{
    if (!mUseWorldInf)
    {
        mWalkState = REVOLVE;
        return;
    }

    mDeltaAngle = 0;
    mDeltaLocalY = 0;
    // Keeps the speed level within [0, number of steps planned].
    if (mWalkingCounter > mCurrentStep) mWalkingCounter = static_cast<float>(mCurrentStep);
    if (mWalkingCounter < 0) mWalkingCounter = 0;

    const salt::Vector2f me = mWM->GetMyPos2f();
    const salt::Vector2f ball = MakeVector2f(mWM->GetBallPos(0));
    const float body = NormalizeAngleDeg(mWM->GetRobotPartRotation(PART_BODY, 2) + 90);
    const float flipBody = mWM->FlipView(body);

    // The allowed heading window runs from tgt - ErrBnd.x to tgt + ErrBnd.y. E.g. direction 0 with
    // bounds (5, 5) gives A = -5 and B = 5.
    const float A = NormalizeAngleDeg(mTargetDirAng - mDirErrBnd.x());
    const float B = NormalizeAngleDeg(mTargetDirAng + mDirErrBnd.y());
    float fA = mWM->FlipView(A);
    float fB = mWM->FlipView(B);

    const bool rightSide = mWM->mGameState.team_index == TI_RIGHT;
    float tgt = mTargetDirAng;
    // For the right-hand team, a window whose edges differ in sign has its wanted facing turned by
    // 180 degrees.
    if (rightSide && A * B < 0) tgt = NormalizeAngleDeg(tgt + 180);

    // tDelta is the error to the wanted facing and dDelta the error to the bearing of the target
    // point; both are normalized.
    const float tDelta = NormalizeAngleDeg(body - tgt);
    const float dDelta = NormalizeAngleDeg(body - GetVector2fAngleDeg(mTargetPoint - me));

    const salt::Vector2f localBall = CalculateLocalVec(ball - me);
    // stdBall and mLocalVec are in a frame aligned to the facing tgt, while localBall is in the
    // body frame.
    const salt::Vector2f stdBall = CalculateLocalVecFn(ball - me, tgt);
    mLocalVec = CalculateLocalVecFn(mTargetPoint - me, tgt);

    // With no ball seen and no backing off, a 100-degree turn is requested, which ExecuteTurn
    // sends as a turn step of -100.
    if (!mBallFind && !backing)
    {
        mWalkState = TURN;
        mDeltaAngle = 100;
        return;
    }

    if (mWalkToType == WALK_TO_POINT && mLocalVec.Length() < 0.65f && std::fabs(tDelta) < 15)
    {
        mWalkState = WAITING;
        return;
    }

    const eWalkState old = mWalkState;
    // Hysteresis: a running turn goes on until the error is within 10 degrees, while other states
    // start turning only beyond 20. An error of 15 therefore keeps FORWARD going, and it also
    // keeps TURN going.
    const float turnBound = old == TURN ? 10.0f : 20.0f;
    eWalkState next = WAITING;
    // boundarySame latches the near branch. It is released only when the point gets past 0.25 or
    // the ball past 0.45, which is wider than the 0.15 and 0.35 needed to enter it.
    const bool far = !boundarySame && ((mWalkToType != WALK_TO_POINT && stdBall.Length() > 0.35f) ||
                                       (mWalkToType == WALK_TO_POINT && mLocalVec.Length() > 0.15f));
    if (far)
    {
        mDeltaAngle = dDelta;
        mDeltaLocalY = 0;
        next = std::fabs(dDelta) > turnBound ? TURN : FORWARD;
    }
    else
    {
        boundarySame = true;
        // Swaps the flipped edges to match the 180-degree turn of tgt above.
        if (rightSide && A * B < 0)
        {
            fA = mWM->FlipView(B);
            fB = mWM->FlipView(A);
        }
        if (mWalkToType == WALK_TO_POINT)
        {
            if (mLocalVec.Length() > 0.25f) boundarySame = false;
            mDeltaLocalY = mLocalVec.y();
            mDeltaAngle = tDelta;
            next = std::fabs(tDelta) > turnBound ? TURN : WAITING;
        }
        else if (mWalkToType == WALK_TO_KICK || mWalkToType == WALK_TO_DRIBBLE)
        {
            if (stdBall.Length() > 0.45f) boundarySame = false;
            mDeltaLocalY = mLocalVec.y();
            mDeltaAngle = tDelta;

            const float s = stdBall.x();
            const float y = localBall.y();
            const float faceBound = old == TURN ? 8.0f : 15.0f;
            // Backing off starts when the ball is less than 0.07 ahead in the facing frame, and it
            // holds until the ball is more than 0.09 ahead.
            if (s < 0.07f || (s > 0.07f && backing))
            {
                backing = true;
                if (s > 0.09f) backing = false;
                if (std::fabs(y) > 0.1f)
                {
                    mDeltaLocalY = 0;
                    if (std::fabs(tDelta) < faceBound)
                    {
                        mDeltaAngle = 0;
                        mLocalVec.x() = -0.09f;
                        next = MARKING;
                    }
                    else
                    {
                        next = TURN;
                    }
                }
                // For |y| between 0.1 and 0.13 both blocks run and this one decides. The lateral
                // offset is 0.4 - |y|, e.g. 0.35 for y = ±0.05, and ExecuteMarking then caps it.
                if (std::fabs(y) < 0.13f)
                {
                    if (mWalkToType == WALK_TO_KICK && y > 0) std::cout << "34 ";
                    mDeltaLocalY = y > 0 ? 0.4f - y : y + 0.4f;
                    next = std::fabs(tDelta) > faceBound ? TURN : MARKING;
                    if (mWalkToType == WALK_TO_DRIBBLE && next == MARKING) mLocalVec.x() = 0;
                }
            }
            else if (mWalkToType == WALK_TO_KICK)
            {
                mDeltaLocalY = NearerSide(y);
                next = MARKING;
            }
            else
            {
                const bool wasDribbling = old == DRIBBLE;
                // For dribbling, the flipped heading must lie within the edges narrowed by a third
                // of their span, or by a quarter once already dribbling. E.g. fA = 30 and fB = -30
                // give -10..10 at first and -15..15 while dribbling, and the lateral tolerance
                // widens from 0.045 to 0.055.
                const float part = (fA - fB) / (wasDribbling ? 4 : 3);
                const bool inWindow = std::fabs(y) < (wasDribbling ? 0.055f : 0.045f) && fB + part < flipBody &&
                                      flipBody < fA - part;
                if (inWindow)
                {
                    mDeltaLocalY = NearerSide(y);
                    next = DRIBBLE;
                }
                else
                {
                    mDeltaLocalY = y;
                    next = MARKING;
                }
            }
        }
        else
        {
            next = WAITING;
        }
    }

    // slow down before leaving a fast walk
    if ((old == FORWARD || old == DRIBBLE) && mWalkingCounter >= 4 &&
        (next == MARKING || next == TURN || next == WAITING))
    {
        // E.g. level 10 holds the old state through 7, 4 and 1, and the switch happens on the
        // fourth plan.
        mWalkingCounter -= 3;
        next = old;
    }
    // Switching between FORWARD and DRIBBLE keeps the speed level; any other change resets it to
    // zero.
    const bool keepsSpeed = (old == FORWARD && next == DRIBBLE) || (old == DRIBBLE && next == FORWARD);
    if (next != old && !keepsSpeed) mWalkingCounter = 0;
    mWalkState = next;
}

// A positive angle error gives a negative turn step; every SetStepSize call here flips the sign
// the same way.
void WalkTo::ExecuteTurn() { SetTurnStepSize(-mDeltaAngle); }

void WalkTo::ExecuteForward()
{
    if (mPhase == PREPARE) return;
    const float dis = (mTargetPoint - mWM->GetMyPos2f()).Length();
    mDeltaLocalY = Limit(mDeltaLocalY, 0.02f);
    mDeltaAngle = Limit(mDeltaAngle, 3);
    // Zeroing the window marks it closed for ResetTarget.
    mDirErrBnd = salt::Vector2f(0, 0);
    ExecuteFastSpeed(dis);
}

void WalkTo::ExecuteDribble()
{
    if (mPhase == PREPARE) return;
    const float dis = (MakeVector2f(mWM->GetBallPos(0)) - mWM->GetMyPos2f()).Length();
    mDeltaLocalY = Limit(mDeltaLocalY, 0.02f);
    mDeltaAngle = Limit(mDeltaAngle, 3);
    // The extra metre means the brake flag can be set only at level 11 or more. E.g. at level 14
    // (threshold 1.6) it sets within 0.6 m of the ball.
    ExecuteFastSpeed(dis + 1);
}

void WalkTo::ExecuteMarking()
{
    // The first two marking plans limit sidesteps to 0.02. Later plans allow 0.04 for offsets of
    // 0.08 or more.
    if (mMarkCounter <= 1)
        mDeltaLocalY = Limit(mDeltaLocalY, 0.02f);
    else
        mDeltaLocalY = Limit(mDeltaLocalY, std::fabs(mDeltaLocalY) < 0.08f ? 0.02f : 0.04f);
    // E.g. the -0.09 backing step becomes -0.04.
    mLocalVec.x() = Limit(mLocalVec.x(), std::fabs(mLocalVec.x()) > 0.08f ? 0.04f : 0.02f);
    mDeltaAngle = Limit(mDeltaAngle, 5);
    SetStepSize(mLocalVec.x(), mDeltaLocalY, -mDeltaAngle);
    SuccedStep(mLocalVec.x(), mDeltaLocalY, -mDeltaAngle);
    ++mMarkCounter;
}

void WalkTo::ExecuteFastSpeed(float dis)
{
    // Clamps the level to 0..14, so the step runs from 0.03 to 0.17 in 0.01 per level.
    if (mWalkingCounter < 0) mWalkingCounter = 0;
    if (mWalkingCounter > 14) mWalkingCounter = 14;
    const float half = mWalkingCounter * 0.5f;
    const float step = static_cast<float>(0.03 + 0.02 * half);
    // E.g. at level 4 the step is 0.07 and the flag sets within 0.10 × 3 = 0.30 m.
    mBrakeFlag = dis <= static_cast<float>((0.03 + step) * (half + 1.0));
    SetStepSize(step, mDeltaLocalY, -mDeltaAngle);
    SuccedStep(step, mDeltaLocalY, -mDeltaAngle);
}

void WalkTo::SuccedStep(float y, float x, float theta)
{
    // Non-finite requests leave the step untouched.
    if (!std::isfinite(y) || !std::isfinite(x) || !std::isfinite(theta)) return;
    if (mCurrentStepSize == salt::Vector3f(x, y, theta)) return;
    // E.g. forward 0.03 needs seven calls to reach 0.17.
    mCurrentStepSize.y() = MoveToward(mCurrentStepSize.y(), y, 0.02f);
    mCurrentStepSize.x() = MoveToward(mCurrentStepSize.x(), x, 0.01f);
    mCurrentStepSize.z() = MoveToward(mCurrentStepSize.z(), theta, 3);
}

void WalkTo::ExecuteRevolve()
{
    // Here mTargetPoint is robot-relative, with x as the lateral part and y as the forward part.
    float tx = mTargetPoint.x();
    const float ty = mTargetPoint.y();
    const float dx = mTargetDirVec.x(), dy = mTargetDirVec.y();
    const float dLen = mTargetDirVec.Length();

    if (dLen == 0) std::cout << "ERROR walkto line 261" << std::endl;
    // turn toward the wanted direction; no usable direction means none
    float theta = 0;
    if (dLen > 0 && std::isfinite(dLen))
    {
        // E.g. the vector (0, 1) gives 0, and (0, -1) folds to -180. A result inside (ErrBnd.x,
        // ErrBnd.y) means no turn.
        theta = ASin(Limit(-dx / dLen, 1));
        if (dy < 0) theta = theta > 0 ? 180 - theta : -180 - theta;
        if (mDirErrBnd.x() < theta && theta < mDirErrBnd.y()) theta = 0;
    }

    const float tLen = mTargetPoint.Length();
    if (tLen == 0) std::cout << "error walkto line305" << std::endl;

    float delta;
    // A dribble with the target within 0.065 sideways drops the lateral part and the turn.
    if (mWalkToType == WALK_TO_DRIBBLE && std::fabs(tx) < 0.065f)
    {
        tx = 0;
        delta = 0.000001f;
    }
    else
    {
        // the angle in degrees goes to the sine as it is
        const float sx = std::sin(theta) * tx;
        // The fourth power of sx is subtracted for tx > 0 and added otherwise. Then a 5-degree
        // dead band applies, so 12 becomes 7 and 4 becomes almost zero.
        const float h = sx * sx * sx * sx;
        delta = tx > 0 ? theta - h : theta + h;
        if (std::fabs(delta) <= 5)
            delta = 0.000001f;
        else
            delta = delta > 0 ? delta - 5 : delta + 5;
    }

    // direction of (tx, ty, delta), scaled to the tightest step limit
    const float l = std::sqrt(delta * delta + tx * tx + ty * ty);
    // E.g. tx = 0, ty = 1 and delta = 10 give l ≈ 10.05 and k ≈ 1.61, so forward is 0.16 and turn
    // is 1.6.
    float k = std::fabs(20 * l / delta);
    if (ty != 0) k = std::fmin(k, std::fabs(0.16f * l / ty));
    if (tx != 0) k = std::fmin(k, std::fabs(0.06f * l / tx));
    float lateral = tx * k / l;
    float forward = ty * k / l;
    float turn = delta * k / l;

    if (mWalkToType != WALK_TO_DRIBBLE)
    {
        // E.g. a forward step of 0.07 with no lateral part runs out over 0.15, so a target within
        // 0.19 gets a direct step capped at 0.03 forward, 0.02 sideways and 20 degrees.
        const float stopY = RunOut(mCurrentStepSize.y(), 0.02f);
        const float stopX = RunOut(mCurrentStepSize.x(), 0.01f);
        const float stopDist = std::sqrt(stopY * stopY + stopX * stopX);
        if (tLen < stopDist + 0.04f)
        {
            lateral = Limit(tx, 0.02f);
            forward = Limit(ty, 0.03f);
            turn = Limit(delta, 20);
        }
        // Reports reaching the position when the turn is under 5 degrees and the target is within
        // 0.04.
        mWM->IfReachedDesiredPos(std::fabs(delta) < 5 && tLen < 0.04f);
    }

    SuccedStep(forward, lateral, turn);
    // Unlike the other states, which send the requested step as it is, this sends the ramped step.
    SetStepSize(mCurrentStepSize.y(), mCurrentStepSize.x(), mCurrentStepSize.z());
}
