#include "oxygen.h"
#include "basenode.h"
#include "gamecontrolserver.h"
#include "simcontrolnode.h"
#include "simulationserver.h"
#include "../zeitgeist/core.h"
#include "../zeitgeist/logserver.h"

namespace oxygen
{

bool BaseNode::ImportScene(const std::string& fileName, const zeitgeist::ParameterList&)
{
    GetLog()->Error() << "(BaseNode) ERROR: no scene importer for '" << fileName << "'\n";
    return false;
}

bool GameControlServer::AgentConnect(int) { return false; }

boost::shared_ptr<BaseNode> GameControlServer::GetAgentAspect(int) { return boost::shared_ptr<BaseNode>(); }

void CLASS(BaseNode)::DefineClass() { DEFINE_BASECLASS(zeitgeist/Node); }
void CLASS(GameControlServer)::DefineClass() { DEFINE_BASECLASS(zeitgeist/Node); }

void RegisterClasses(zeitgeist::Core& core)
{
    core.RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(SimulationServer)), "oxygen/");
    core.RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(SimControlNode)), "oxygen/");
    core.RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(BaseNode)), "oxygen/");
    core.RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(GameControlServer)), "oxygen/");
}

} // namespace oxygen
