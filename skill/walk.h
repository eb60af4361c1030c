// Biped gait: turns a step size (forward, lateral, turn) into leg joint
// velocities through the walking trajectory and the leg kinematics.
#ifndef SKILL_WALK_H
#define SKILL_WALK_H

#include "action.h"
#include "../framework/salt/matrix.h"
#include "../framework/zeitgeist/cachedpath.h"
#include "../framework/zeitgeist/class.h"
#include "../utils/trajectory.h"

class Walk : public Action
{
public:
    enum TPhase
    {
        PREPARE = 0,
        FIRST_STEP = 1,
        NORMAL_STEP = 2,
        MARK_TIME_STEP = 3,  // declared, never entered
        LAST_STEP = 4,
        STOP = 5,
    };

    Walk();
    virtual ~Walk() {}

    void OnLink() override;
    // Phase motion of the current phase, then the arms.
    void Execute() override;

    // Phase transitions while the walk goes on.
    void Walking();
    // Phase transitions while the walk ends; mIsDone once stopped.
    void Stop();

    // Forward step, lateral step (m) and turn per step (degrees).
    void SetStepSize(float dsX, float dsY, float turnAngleDeg);
    // Turning on the spot.
    void SetTurnStepSize(float turnAngleDeg);
    bool GeneralTrajectory();

    // Number of 0.02 s cycles of a duration, rounded half away from zero.
    static int CycleCount(float seconds);

    // The legs stand in the first pose of the start pattern.
    bool PrepareReached();

protected:
    // Leg velocities toward the poses last filled in by the trajectory.
    void ApplyTrajectory(bool lefthold);
    void CommandLeg(bool left);
    void MoveArms();
    // Sends the step parameters to the trajectory and rebuilds it.
    void SendStepParams(float lateral, float forward, float tc, float td, float tm, float xed, float xsd, float hao,
                        float turn);
    int CurrentCycle() const;
    // The first or a normal step has run its cycles.
    bool StepDone(const Trajectory& traj) const;

public:
    zeitgeist::CachedPath<Trajectory> mTrajectory;
    TPhase mPhase;
    double mPhaseTime;
    int mPhaseCycle;
    int mPhaseStartCycle;
    bool mLeftFirstMove;
    int mTotalStep;
    salt::Matrix mTorsoMatrix;
    salt::Matrix mHoldFootMatrix;
    salt::Matrix mMoveFootMatrix;
    float mSlowGain;
    float mWalkingSlowGain;
    float mDsX;
    float mDsY;
    float mTurnAngleDeg;
};

DECLARE_ABSTRACTCLASS(Walk);

#endif
