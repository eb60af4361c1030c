#include "traincontrol.h"

void CLASS(TrainControl)::DefineClass()
{
    DEFINE_BASECLASS(oxygen/SimControlNode);
}
