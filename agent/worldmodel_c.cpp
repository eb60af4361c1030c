#include "worldmodel.h"

void CLASS(WorldModel)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Leaf);
}
