/*
 * Registers Tactic with the class system as a zeitgeist Leaf, without script functions.
 */
#include "tactic.h"

void CLASS(Tactic)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Leaf);
}
