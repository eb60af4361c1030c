#include "trainserver.h"

void CLASS(TrainServer)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Node);
}
