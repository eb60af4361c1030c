// A control node of the simulation server's run loop.
#ifndef OXYGEN_SIMCONTROLNODE_H
#define OXYGEN_SIMCONTROLNODE_H

#include "../zeitgeist/class.h"
#include "../zeitgeist/node.h"

namespace oxygen
{

// Every hook does nothing by default, so a subclass overrides only the phases it uses.
class SimControlNode : public zeitgeist::Node
{
public:
    SimControlNode() : mTime(0.0f) {}
    virtual ~SimControlNode() {}

    virtual void InitSimulation() {}
    virtual void DoneSimulation() {}
    virtual void StartCycle() {}
    virtual void SenseAgent() {}
    virtual void ActAgent() {}
    virtual void EndCycle() {}

    float GetTime() const { return mTime; }
    void SetTime(float t) { mTime = t; }

private:
    // The server time of this node's last ActAgent; the run loop skips the node in any cycle where
    // this is more than 0.005 ahead of the server's time.
    float mTime;
};

DECLARE_CLASS(SimControlNode);

} // namespace oxygen

#endif
