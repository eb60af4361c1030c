/*
 * Drives the simulation run loop. Run sets up signal handling and calls InitSimulation on every
 * SimControlNode child. It then repeats cycles over the nodes active in each cycle: StartCycle,
 * SenseAgent, ActAgent, the step hook, advancing the clock, and EndCycle. The loop ends on Quit, a
 * quit signal or the cycle bound, after which Run calls DoneSimulation and puts back the quit
 * signals' earlier handlers. Control nodes are plain children, created by class name through the
 * core and found again by name or by type.
 */
#include "simulationserver.h"
#include "gamecontrolserver.h"
#include "simcontrolnode.h"
#include "../zeitgeist/core.h"
#include "../zeitgeist/logserver.h"

#include <csignal>
#include <vector>

namespace oxygen
{

namespace
{
// Set by the handler and polled once per cycle by Run; sig_atomic_t makes this write allowed
// inside a signal handler.
volatile std::sig_atomic_t gSigInt = 0;

void OnSigInt(int) { gSigInt = 1; }

// Signals that end the run after the current cycle.
const int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
const int kQuitSignalCount = sizeof(kQuitSignals) / sizeof(kQuitSignals[0]);

// The embedded interpreter leaves handlers on these that only queue the
// signal for script code, which no longer runs once the loop starts.
const int kDefaultSignals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGCHLD, SIGSYS};
// With SIGPIPE ignored, writing to a closed peer returns an error instead of ending the process.
const int kIgnoredSignals[] = {SIGPIPE, SIGVTALRM};

// No SA_RESTART: a wait on the server link returns when a quit signal comes.
void SetDisposition(int sig, void (*handler)(int), struct sigaction* old = nullptr)
{
    struct sigaction sa;
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(sig, &sa, old);
}
} // namespace

SimulationServer::SimulationServer()
    : zeitgeist::Node("simulation"), mSimStep(0.0f), mSimTime(0.0f), mCycle(0), mMaxCycles(0), mExit(false)
{
}

SimulationServer::~SimulationServer() {}

bool SimulationServer::InitControlNode(const std::string& className, const std::string& name)
{
    boost::shared_ptr<zeitgeist::Core> core = GetCore();
    if (core.get() == nullptr) return false;
    // A child with the same name is unlinked and dropped before the new node is created, so it is
    // gone even when creation then fails.
    boost::shared_ptr<zeitgeist::Leaf> old = GetChild(name);
    if (old.get() != nullptr)
    {
        old->UnlinkChildren();
        RemoveChildReference(old);
    }
    // core->New can make any registered class; the cast leaves node empty when that class is not a
    // SimControlNode, which is reported like a failed creation.
    boost::shared_ptr<SimControlNode> node = boost::dynamic_pointer_cast<SimControlNode>(core->New(className));
    if (node.get() == nullptr)
    {
        GetLog()->Error() << "(SimulationServer) ERROR: cannot create control node '" << name << "' of class '"
                          << className << "'\n";
        return false;
    }
    node->SetName(name);
    return AddChildReference(node);
}

boost::shared_ptr<SimControlNode> SimulationServer::GetControlNode(const std::string& name)
{
    return boost::dynamic_pointer_cast<SimControlNode>(GetChild(name));
}

boost::shared_ptr<GameControlServer> SimulationServer::GetGameControlServer() const
{
    boost::shared_ptr<zeitgeist::Core> core = GetCore();
    if (core.get() == nullptr) return boost::shared_ptr<GameControlServer>();
    // Empty when there is no core or the node at that path is not a GameControlServer.
    return boost::dynamic_pointer_cast<GameControlServer>(core->Get("/sys/server/gamecontrol"));
}

void SimulationServer::Run(int, char**)
{
    struct sigaction old[kQuitSignalCount];
    for (int i = 0; i < kQuitSignalCount; ++i) SetDisposition(kQuitSignals[i], OnSigInt, &old[i]);
    for (int sig : kDefaultSignals) SetDisposition(sig, SIG_DFL);
    for (int sig : kIgnoredSignals) SetDisposition(sig, SIG_IGN);
    // Both flags are reset so that a Quit or signal left over from an earlier Run does not end
    // this one before its first cycle.
    gSigInt = 0;
    mExit = false;

    auto controls = [this]() {
        std::vector<boost::shared_ptr<SimControlNode> > nodes;
        for (const boost::shared_ptr<zeitgeist::Leaf>& child : GetChildren())
        {
            boost::shared_ptr<SimControlNode> n = boost::dynamic_pointer_cast<SimControlNode>(child);
            if (n.get() != nullptr) nodes.push_back(n);
        }
        return nodes;
    };

    for (auto& n : controls()) n->InitSimulation();

    while (!mExit && !gSigInt)
    {
        std::vector<boost::shared_ptr<SimControlNode> > nodes = controls();
        std::vector<bool> active(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            // A node sits out while its time is more than 0.005 ahead of the server clock, e.g.
            // node 0.04 and server 0.02 give 0.02 > 0.005. Activity is fixed for the whole cycle,
            // so every phase runs over the same nodes.
            active[i] = nodes[i]->GetTime() - mSimTime <= 0.005f;
            if (active[i]) nodes[i]->StartCycle();
        }
        for (size_t i = 0; i < nodes.size(); ++i)
            if (active[i]) nodes[i]->SenseAgent();
        for (size_t i = 0; i < nodes.size(); ++i)
            if (active[i])
            {
                nodes[i]->ActAgent();
                nodes[i]->SetTime(mSimTime);
            }
        // The step runs after every active node has acted, and the clock and cycle count advance
        // before EndCycle, so EndCycle sees the new time.
        if (mStepHook) mStepHook(mSimStep);
        mSimTime += mSimStep;
        ++mCycle;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (active[i]) nodes[i]->EndCycle();
        // With mMaxCycles 3, the loop stops after the third cycle; 0 or a negative value means no
        // bound.
        if (mMaxCycles > 0 && mCycle >= mMaxCycles) mExit = true;
    }

    for (auto& n : controls()) n->DoneSimulation();
    // Only the quit signals are restored; the default and ignored dispositions set above stay in
    // place.
    for (int i = 0; i < kQuitSignalCount; ++i) sigaction(kQuitSignals[i], &old[i], nullptr);
}

void CLASS(SimulationServer)::DefineClass() { DEFINE_BASECLASS(zeitgeist/Node); }
void CLASS(SimControlNode)::DefineClass() { DEFINE_BASECLASS(zeitgeist/Node); }

} // namespace oxygen
