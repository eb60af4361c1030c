#include "oppmodel.h"

void CLASS(OppModel)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Leaf);
}
