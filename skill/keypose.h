// Key poses given per left/right joint pair, driven by the velocity law.
#ifndef SKILL_KEYPOSE_H
#define SKILL_KEYPOSE_H

#include "action.h"

// Target of a joint pair in degrees and the largest error counted per cycle.
struct PairTarget
{
    float left;
    float right;
    float maxVel;
};

// Arm pairs 1 to 4 and leg pairs 1 to 6; the arms only when withArms.
struct KeyPose
{
    bool withArms;
    PairTarget arm[4];
    PairTarget leg[6];
};

inline void ApplyKeyPose(Action& a, const KeyPose& p)
{
    if (p.withArms)
        for (int i = 0; i < 4; ++i)
        {
            a.CalculateVel(static_cast<JointID>(JID_LARM_1 + 2 * i), p.arm[i].left, p.arm[i].maxVel);
            a.CalculateVel(static_cast<JointID>(JID_RARM_1 + 2 * i), p.arm[i].right, p.arm[i].maxVel);
        }
    for (int i = 0; i < 6; ++i)
    {
        a.CalculateVel(static_cast<JointID>(JID_LLEG_1 + 2 * i), p.leg[i].left, p.leg[i].maxVel);
        a.CalculateVel(static_cast<JointID>(JID_RLEG_1 + 2 * i), p.leg[i].right, p.leg[i].maxVel);
    }
}

#endif
