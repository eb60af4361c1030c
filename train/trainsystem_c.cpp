/*
 * Registers the abstract training system class with Node as its base.
 */
#include "trainsystem.h"

void CLASS(TrainSystem)::DefineClass() { DEFINE_BASECLASS(zeitgeist/Node); }
