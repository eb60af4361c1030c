// Importer of the robot scene files.
#ifndef OXYGEN_RUBYSCENEIMPORTER_H
#define OXYGEN_RUBYSCENEIMPORTER_H

#include "../zeitgeist/class.h"
#include "../zeitgeist/leaf.h"

namespace oxygen
{

class RubySceneImporter : public zeitgeist::Leaf
{
};

DECLARE_CLASS(RubySceneImporter);

} // namespace oxygen

#endif
