/*
 * Script bindings for TrainControl: getTime and getPlayerId, which ignore their arguments, added
 * on top of SimControlNode's functions.
 */
#include "traincontrol.h"

FUNCTION(TrainControl, getTime)
{
    (void)in;
    return obj->GetTime();
}

FUNCTION(TrainControl, getPlayerId)
{
    (void)in;
    return obj->GetPlayerId();
}

void CLASS(TrainControl)::DefineClass()
{
    DEFINE_BASECLASS(oxygen/SimControlNode);
    DEFINE_FUNCTION(getTime);
    DEFINE_FUNCTION(getPlayerId);
}
