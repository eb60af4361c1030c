// Base of every skill: sensed joint angles in, one velocity per hinge joint
// out, and the joint commands that carry them to the server.
#ifndef SKILL_ACTION_H
#define SKILL_ACTION_H

#include "../framework/salt/matrix.h"
#include "../framework/salt/vector.h"
#include "../framework/zeitgeist/class.h"
#include "../framework/zeitgeist/leaf.h"
#include "../utils/define.h"
#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

class WorldModel;
class OppModel;
class Kinematics;

enum eWalkToType
{
    WALK_TO_POINT = 0,
    WALK_TO_KICK = 1,
    WALK_TO_DRIBBLE = 2,
};

enum eFallDir
{
    NO_FALL = 0,
    FALL_FRONT = 1,
    FALL_BACK = 2,
    FALL_LEFT = 3,
    FALL_RIGHT = 4,
    MISTAKE = 5,
};

// Crouch pose, degrees.
const float DESCEND_HIP_ANGLE = 39.5973f;
const float DESCEND_KNEE_ANGLE = 65.2445f;
const float DESCEND_ANKLE_ANGLE = 35.6472f;

// Parameter of the walk-to skill.
struct WalkToParam
{
    salt::Vector2f TgtPnt;
    float DirAng;
    salt::Vector2f DirVec;
    eWalkToType type;
    bool UseWorldInf;
    salt::Vector2f ErrBnd;

    WalkToParam() : DirAng(0), type(WALK_TO_POINT), UseWorldInf(false) {}
    WalkToParam(const salt::Vector2f& tgt, float dirAng, const salt::Vector2f& dirVec, eWalkToType t, bool world,
                const salt::Vector2f& errBnd)
        : TgtPnt(tgt), DirAng(dirAng), DirVec(dirVec), type(t), UseWorldInf(world), ErrBnd(errBnd)
    {
    }
};

// Velocity (rad/s) that moves curAngle toward angle, at most maxVel degrees
// of error counted per cycle.
float CalculateVelFn(float curAngle, float angle, float maxVel);

// World-frame vector into the robot frame for a body direction in degrees.
salt::Vector2f CalculateLocalVecFn(const salt::Vector2f& vec, float bodyRotation);

// Fall direction from the body's rotations about x and y (degrees).
eFallDir IsFalling(float rx, float ry);

// One joint velocity as written in a joint command: truncated to three
// decimals; non-finite or out-of-range values are written as 0.
std::string FormatJointValue(float v, bool negate = false);

// All 22 joint commands (legs, arms, head) for velocities indexed by
// JointID (entries 1 to JOINT_NUM).
std::string FormatJointCommands(const float* vel);

class Action : public zeitgeist::Leaf
{
public:
    Action();
    virtual ~Action() {}

    void OnLink() override;
    void OnUnlink() override;

    virtual void StartCycle();
    virtual void Execute() = 0;
    virtual std::string EndCycle();
    virtual void SetParam(boost::any param) = 0;
    virtual float GetJointAngle(JointID id) const;
    virtual bool IsDone() { return mIsDone; }
    virtual void ResetTarget(boost::any param) { (void)param; }

    void StopSignal() { mStopSignal = true; }
    void CalculateVel(JointID id, float angle, float maxVel);
    // Arms down at the sides, elbows bent: shoulders at most shoulderVel,
    // the other arm joints at most restVel degrees per cycle.
    void HoldArms(float shoulderVel, float restVel);
    void DescendBody(float decay);
    // Left leg in the crouch, right leg pulled up (hip, knee and ankle
    // pitch).
    void LiftRightLeg();
    bool CalIKJAngle(const salt::Matrix& body, const salt::Matrix& target, bool left);
    void TurnNeck(bool flag_only, VisionObject vo);
    salt::Vector2f CalculateLocalVec(const salt::Vector2f& vec);

    void UpdateJAngles();
    std::string FormatLegCmd();
    std::string FormatArmCmd();
    std::string FormatHeadCmd();

protected:
    // Swap left and right leg entries of an array indexed by JointID.
    static void MirrorLegs(float* a);

public:
    boost::shared_ptr<WorldModel> mWM;
    boost::shared_ptr<OppModel> mOppModel;
    boost::shared_ptr<Kinematics> mIK;
    float mJAngle[JOINT_NUM + 1];
    float mJVel[JOINT_NUM + 1];
    float mSimTime;
    bool mUseMirror;
    bool mIsDone;
    bool mStopSignal;
    int mLastTime;
    std::vector<int> flagsee;
    float mLastHj1Vel;
    bool mBallFind;
    int mFindCounter;
    float mIKJAngleLeft[6];
    float mIKJAngleRight[6];
};

DECLARE_ABSTRACTCLASS(Action);

#endif
