/*
 * Registers WalkTo with the class system, deriving it from Walk.
 */
#include "walkto.h"

void CLASS(WalkTo)::DefineClass()
{
    DEFINE_BASECLASS(Walk);
}
