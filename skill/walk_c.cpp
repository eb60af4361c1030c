/*
 * Registers Walk with the class system, deriving it from Action.
 */
#include "walk.h"

void CLASS(Walk)::DefineClass()
{
    DEFINE_BASECLASS(Action);
}
