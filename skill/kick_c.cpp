/*
 * Registers Kick with zeitgeist as a subclass of Action.
 */
#include "kick.h"

void CLASS(Kick)::DefineClass()
{
    DEFINE_BASECLASS(Action);
}
