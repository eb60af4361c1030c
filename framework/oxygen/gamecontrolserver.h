// The in-process simulation's game control server at /sys/server/gamecontrol.
#ifndef OXYGEN_GAMECONTROLSERVER_H
#define OXYGEN_GAMECONTROLSERVER_H

#include "basenode.h"
#include "../zeitgeist/class.h"
#include "../zeitgeist/node.h"
#include <string>

namespace oxygen
{

class GameControlServer : public zeitgeist::Node
{
public:
    virtual ~GameControlServer() {}

    // Creates the agent aspect of that id below the scene ("AgentAspect<id>");
    // false without a scene or when that aspect exists already.
    virtual bool AgentConnect(int id);
    // The agent aspect of that id; empty when there is none.
    virtual boost::shared_ptr<BaseNode> GetAgentAspect(int id);
    // Removes the agent aspect of that id with everything below it.
    virtual bool AgentDisappear(int id);

    static std::string GetAgentAspectPath(int id);
};

DECLARE_CLASS(GameControlServer);

} // namespace oxygen

#endif
