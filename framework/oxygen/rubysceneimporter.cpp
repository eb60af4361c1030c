#include "rubysceneimporter.h"

namespace oxygen
{
void CLASS(RubySceneImporter)::DefineClass() { DEFINE_BASECLASS(zeitgeist/Leaf); }
} // namespace oxygen
