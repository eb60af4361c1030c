/*
 * Registers Action with zeitgeist as a Leaf and exposes getCurrentJointAngle, which answers -1000
 * for any bad argument.
 */
#include "action.h"

FUNCTION(Action, getCurrentJointAngle)
{
    unsigned int id = 0;
    if (in.GetSize() != 1 || !in.GetValue(in.begin(), id)) return zeitgeist::GCValue(-1000.0f);
    // Ids run from 1 to JOINT_NUM; 0 is rejected.
    if (id < 1 || id > static_cast<unsigned int>(JOINT_NUM)) return zeitgeist::GCValue(-1000.0f);
    return zeitgeist::GCValue(obj->GetJointAngle(static_cast<JointID>(id)));
}

void CLASS(Action)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Leaf);
    DEFINE_FUNCTION(getCurrentJointAngle);
}
