// Walk-to skill: plans once per step what the gait does next to reach a
// world target (walk, mark, turn, dribble, wait) or a robot-relative one
// (one combined forward, lateral and turning step).
#ifndef SKILL_WALKTO_H
#define SKILL_WALKTO_H

#include "walk.h"
#include "../framework/salt/vector.h"
#include "../framework/zeitgeist/class.h"

class WalkTo : public Walk
{
public:
    enum eWalkState
    {
        WAITING = 0,
        MARKING = 1,
        FORWARD = 2,
        BACKWARD = 3,  // declared, never planned
        TURN = 4,
        REVOLVE = 5,
        DRIBBLE = 6,
    };

    WalkTo();
    virtual ~WalkTo() {}

    // Takes a WalkToParam and restarts the walk.
    void SetParam(boost::any param) override;
    // New target without a restart.
    void ResetTarget(boost::any param) override;
    void Execute() override;

    void UpdateWalkState();
    void ExecuteMarking();
    void ExecuteForward();
    void ExecuteTurn();
    void ExecuteRevolve();
    void ExecuteDribble();
    void ExecuteFastSpeed(float dis);
    // Ramps mCurrentStepSize toward forward y, lateral x and turn theta.
    void SuccedStep(float y, float x, float theta);

protected:
    // The parameter held by param, or null after logging why it is refused.
    const WalkToParam* TakeParam(const boost::any& param);
    void Brake();

public:
    salt::Vector2f mTargetPoint;
    float mTargetDirAng;
    salt::Vector2f mTargetDirVec;
    salt::Vector2f mDirErrBnd;
    bool mUseWorldInf;
    eWalkToType mWalkToType;
    eWalkState mWalkState;
    float mWalkingCounter;
    int mCurrentStep;
    bool mStopFlag;
    bool mBrakeFlag;
    bool backing;
    bool boundarySame;
    int mMarkCounter;
    float mDeltaAngle;
    float mDeltaLocalY;
    salt::Vector2f mLocalVec;
    salt::Vector3f mCurrentStepSize;
};

DECLARE_CLASS(WalkTo);

#endif
