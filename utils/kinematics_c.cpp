/*
 * Registers Kinematics with the class system, deriving from zeitgeist/Leaf.
 */
#include "kinematics.h"

void CLASS(Kinematics)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Leaf);
}
