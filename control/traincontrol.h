// The per-cycle driver: reads one perception message from the server per
// cycle, lets the behaviour think and sends the command string back.
#ifndef CONTROL_TRAINCONTROL_H
#define CONTROL_TRAINCONTROL_H

#include "../framework/oxygen/simcontrolnode.h"
#include "../framework/zeitgeist/class.h"
#include <boost/shared_ptr.hpp>
#include <string>

#ifndef BOOST_ALLOW_DEPRECATED_HEADERS
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/timer.hpp>
#undef BOOST_ALLOW_DEPRECATED_HEADERS
#else
#include <boost/timer.hpp>
#endif

class Network;
class Behavior;

namespace oxygen
{
class SimulationServer;
class GameControlServer;
} // namespace oxygen

class TrainControl : public oxygen::SimControlNode
{
public:
    TrainControl();
    virtual ~TrainControl();

    void OnLink() override;
    void OnUnlink() override;
    void InitSimulation() override;
    void DoneSimulation() override;
    void StartCycle() override {}
    void SenseAgent() override;
    void ActAgent() override;
    void EndCycle() override {}

    int GetPlayerId() const { return mId; }

protected:
    void Quit();

    boost::shared_ptr<Network> mNetwork;
    boost::shared_ptr<Behavior> mBehavior;
    boost::shared_ptr<oxygen::SimulationServer> mSimulationServer;
    boost::shared_ptr<oxygen::GameControlServer> mGameControlServer;
    // processor time since the last send step
    boost::timer mTimer;
    std::string mMsgReceive;
    std::string mMsg;
    int mId;
    // minimum processor time between two sends, milliseconds
    float mAgentThinkingTime;

    static int mIdCounter;
};

DECLARE_CLASS(TrainControl);

#endif
