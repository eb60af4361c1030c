#include "trajectory.h"

void CLASS(Trajectory)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Leaf);
}
