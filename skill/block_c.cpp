/*
 * Registers Block with zeitgeist as a subclass of Action.
 */
#include "block.h"

void CLASS(Block)::DefineClass()
{
    DEFINE_BASECLASS(Action);
}
