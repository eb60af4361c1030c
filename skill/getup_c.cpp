/*
 * Registers GetUp with zeitgeist as a subclass of Action.
 */
#include "getup.h"

void CLASS(GetUp)::DefineClass()
{
    DEFINE_BASECLASS(Action);
}
