// A skill on a bare world model whose readings the test sets directly.
#ifndef TESTS_SKILL_SKILLRIG_H
#define TESTS_SKILL_SKILLRIG_H

#include "agent/worldmodel.h"
#include "skill/action.h"
#include "utils/geometry.h"

#include <boost/shared_ptr.hpp>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

// Run-length list of the phases a skill went through.
template <class Phase>
using PhaseRuns = std::vector<std::pair<Phase, int>>;

template <class Phase>
void AddRun(PhaseRuns<Phase>& runs, Phase p)
{
    if (runs.empty() || runs.back().first != p)
        runs.emplace_back(p, 1);
    else
        ++runs.back().second;
}

// Torso of wm rotated about x by rx, then about y by ry (degrees).
inline void TiltTorso(WorldModel& wm, float rx, float ry)
{
    const float k = 3.14159265f / 180;
    wm.mRobotPartMatrixMap[PART_BODY] = salt::Matrix::RotationY(ry * k) * salt::Matrix::RotationX(rx * k);
}

template <class Skill>
struct SkillRig
{
    SkillRig() : wm(new WorldModel)
    {
        s.mWM = wm;
        Tilt(0, 0);
        FootForce(20);
    }

    void Tilt(float rx, float ry) { TiltTorso(*wm, rx, ry); }
    // Vertical force on each foot; the force history is set to match.
    void FootForce(float each)
    {
        wm->mLFForce = salt::Vector3f(0, 0, each);
        wm->mRFForce = salt::Vector3f(0, 0, each);
        for (float& f : wm->mForceStand) f = 2 * each;
    }
    // Sensed angle of joint id as the skill sees it: a mirrored skill sees
    // the other leg's joint.
    void SeenAngle(JointID id, float angle)
    {
        int real = id;
        if (s.mUseMirror && id >= JID_LLEG_1) real = (id - JID_LLEG_1) % 2 == 0 ? id + 1 : id - 1;
        wm->mHingeJointSenseMap[static_cast<JointID>(real)].angle = angle;
    }
    void AllAngles(float angle)
    {
        for (int id = 1; id <= JOINT_NUM; ++id) wm->mHingeJointSenseMap[static_cast<JointID>(id)].angle = angle;
    }
    void Gyro(float x, float y) { wm->mGyroAngularVel = salt::Vector3f(x, y, 0); }

    // One cycle as the think step drives it; the joint commands.
    std::string Cycle()
    {
        s.StartCycle();
        s.Execute();
        return s.EndCycle();
    }

    boost::shared_ptr<WorldModel> wm;
    Skill s;
};

// Velocity of a joint at angle 0 driven toward target with at most maxVel.
inline float VelFromZero(float target, float maxVel) { return CalculateVelFn(0, target, maxVel); }

#endif
