#include "network.h"

void CLASS(Network)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Leaf);
}
