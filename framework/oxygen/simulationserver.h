// The single-threaded run loop at /sys/server/simulation.
#ifndef OXYGEN_SIMULATIONSERVER_H
#define OXYGEN_SIMULATIONSERVER_H

#include "../zeitgeist/class.h"
#include "../zeitgeist/node.h"
#include <functional>
#include <string>

namespace oxygen
{

class SimControlNode;
class GameControlServer;

class SimulationServer : public zeitgeist::Node
{
public:
    typedef std::function<void(float)> TStepHook;

    SimulationServer();
    virtual ~SimulationServer();

    void SetSimStep(float step) { mSimStep = step; }
    float GetSimStep() const { return mSimStep; }
    float GetTime() const { return mSimTime; }
    int GetCycle() const { return mCycle; }

    // Creates a control node of className below this node, replacing and
    // unlinking one of the same name.
    bool InitControlNode(const std::string& className, const std::string& name);
    boost::shared_ptr<SimControlNode> GetControlNode(const std::string& name);

    // The loop: InitSimulation; per cycle StartCycle, SenseAgent, ActAgent,
    // one step of the in-process simulation, EndCycle; DoneSimulation.
    // Ends after the cycle in which Quit was called or SIGINT, SIGTERM or
    // SIGHUP arrived.
    void Run(int argc = 0, char** argv = nullptr);
    void Quit() { mExit = true; }
    bool WantsToQuit() const { return mExit; }

    // Advances the in-process simulation by one step (hook set by it).
    void SetStepHook(const TStepHook& hook) { mStepHook = hook; }

    boost::shared_ptr<GameControlServer> GetGameControlServer() const;

    // Upper bound of cycles for Run (0: no bound); used by tests.
    void SetMaxCycles(int n) { mMaxCycles = n; }

private:
    float mSimStep;
    float mSimTime;
    int mCycle;
    int mMaxCycles;
    bool mExit;
    TStepHook mStepHook;
};

DECLARE_CLASS(SimulationServer);

} // namespace oxygen

#endif
