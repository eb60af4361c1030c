/*
 * Script commands: setParams takes exactly ten values in SetParams order and leaves the parameters
 * unchanged if any value fails to convert; general rebuilds the splines and returns the result of
 * General.
 */
#include "trajectory.h"

FUNCTION(Trajectory, setParams)
{
    if (in.GetSize() != 10) return false;

    float params[10];
    zeitgeist::ParameterList::TVector_const_iterator iter = in.begin();
    for (float& p : params)
        if (!in.AdvanceValue(iter, p)) return false;

    obj->SetParams(params);
    return true;
}

FUNCTION(Trajectory, general)
{
    (void)in;
    return obj->General();
}

void CLASS(Trajectory)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Leaf);
    DEFINE_FUNCTION(setParams);
    DEFINE_FUNCTION(general);
}
