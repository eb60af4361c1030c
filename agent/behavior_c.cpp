#include "behavior.h"

void CLASS(Behavior)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Leaf);
}
