/*
 * Imports scenes into scene-graph nodes, using a fresh RubySceneImporter for each call with this
 * node as the parent, and exposes that to scripts.
 */
#include "basenode.h"
#include "rubysceneimporter.h"
#include "../zeitgeist/core.h"
#include "../zeitgeist/logserver.h"

namespace oxygen
{

bool BaseNode::ImportScene(const std::string& fileName, const zeitgeist::ParameterList& parameters)
{
    boost::shared_ptr<zeitgeist::Core> core = GetCore();
    // Without a core, or when the class cannot be made, the importer stays empty and the call logs
    // an error and fails.
    boost::shared_ptr<RubySceneImporter> importer = core.get()
        ? boost::dynamic_pointer_cast<RubySceneImporter>(core->New("RubySceneImporter"))
        : boost::shared_ptr<RubySceneImporter>();
    if (importer.get() == nullptr)
    {
        GetLog()->Error() << "(BaseNode) ERROR: no scene importer for '" << fileName << "'\n";
        GetLog()->flush();
        return false;
    }
    return importer->ImportScene(fileName, boost::static_pointer_cast<BaseNode>(shared_from_this()), parameters);
}

FUNCTION(BaseNode, importScene)
{
    std::string file;
    zeitgeist::ParameterList::TVector_const_iterator it = in.begin();
    // The script form takes exactly one string, the file name, and passes no parameters.
    if (in.GetSize() != 1 || !in.AdvanceValue(it, file)) return false;
    return obj->ImportScene(file, zeitgeist::ParameterList());
}

void CLASS(BaseNode)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Node);
    DEFINE_FUNCTION(importScene);
}

} // namespace oxygen
