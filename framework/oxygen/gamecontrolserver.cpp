/*
 * Creates, finds and removes agent aspect nodes below the scene at /usr/scene, one node per agent
 * id.
 */
#include "gamecontrolserver.h"
#include "scene.h"
#include "../zeitgeist/core.h"
#include "../zeitgeist/logserver.h"

namespace oxygen
{

namespace
{
const char* gScene = "/usr/scene";
}

std::string GameControlServer::GetAgentAspectPath(int id)
{
    // Id 3 maps to /usr/scene/AgentAspect3.
    return std::string(gScene) + "/AgentAspect" + std::to_string(id);
}

bool GameControlServer::AgentConnect(int id)
{
    boost::shared_ptr<zeitgeist::Core> core = GetCore();
    if (core.get() == nullptr) return false;
    // The node at /usr/scene must exist and be a Scene, or nothing is created.
    if (boost::dynamic_pointer_cast<Scene>(core->Get(gScene)).get() == nullptr)
    {
        GetLog()->Error() << "(GameControlServer) ERROR: no scene to connect agent " << id << " to\n";
        return false;
    }
    const std::string path = GetAgentAspectPath(id);
    // Any node already at that path counts as connected, so a repeated id fails.
    if (core->Get(path).get() != nullptr)
    {
        GetLog()->Error() << "(GameControlServer) ERROR: agent " << id << " is already connected\n";
        return false;
    }
    return core->CreateContext()->New("oxygen/AgentAspect", path).get() != nullptr;
}

boost::shared_ptr<BaseNode> GameControlServer::GetAgentAspect(int id)
{
    boost::shared_ptr<zeitgeist::Core> core = GetCore();
    if (core.get() == nullptr) return boost::shared_ptr<BaseNode>();
    // Empty when the node is missing or is not a BaseNode.
    return boost::dynamic_pointer_cast<BaseNode>(core->Get(GetAgentAspectPath(id)));
}

bool GameControlServer::AgentDisappear(int id)
{
    boost::shared_ptr<BaseNode> aspect = GetAgentAspect(id);
    if (aspect.get() == nullptr) return false;
    // Children are detached before the aspect itself.
    aspect->UnlinkChildren();
    aspect->Unlink();
    return true;
}

FUNCTION(GameControlServer, agentConnect)
{
    int id;
    zeitgeist::ParameterList::TVector_const_iterator it = in.begin();
    // Exactly one integer argument, the agent id.
    return in.GetSize() == 1 && in.AdvanceValue(it, id) && obj->AgentConnect(id);
}

void CLASS(GameControlServer)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Node);
    DEFINE_FUNCTION(agentConnect);
}

} // namespace oxygen
