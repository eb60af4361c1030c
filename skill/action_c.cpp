#include "action.h"

void CLASS(Action)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Leaf);
}
