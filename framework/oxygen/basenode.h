// A node of the in-process scene graph.
#ifndef OXYGEN_BASENODE_H
#define OXYGEN_BASENODE_H

#include "../zeitgeist/class.h"
#include "../zeitgeist/node.h"
#include "../zeitgeist/parameterlist.h"
#include <string>

namespace oxygen
{

class BaseNode : public zeitgeist::Node
{
public:
    virtual ~BaseNode() {}

    // Imports a scene file below this node; false when it cannot.
    virtual bool ImportScene(const std::string& fileName, const zeitgeist::ParameterList& parameters);
};

DECLARE_CLASS(BaseNode);

} // namespace oxygen

#endif
