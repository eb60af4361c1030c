#include "sexpparser.h"

namespace oxygen
{
void CLASS(SexpParser)::DefineClass() { DEFINE_BASECLASS(zeitgeist/Leaf); }
} // namespace oxygen
