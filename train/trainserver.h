// The training server at /sys/server/trainserver: lookups of the in-process
// robot's body parts, and scene operations on the robot and the ball.
#ifndef TRAIN_TRAINSERVER_H
#define TRAIN_TRAINSERVER_H

#include "../framework/oxygen/body.h"
#include "../framework/oxygen/joint.h"
#include "../framework/oxygen/simulationserver.h"
#include "../framework/oxygen/transform.h"
#include "../framework/salt/matrix.h"
#include "../framework/zeitgeist/class.h"
#include "../framework/zeitgeist/node.h"
#include "../utils/define.h"
#include <map>
#include <string>
#include <vector>

// A forward declaration is enough here because the server holds the system only through a shared
// pointer.
class TrainSystem;

class TrainServer : public zeitgeist::Node
{
public:
    // Maps each part to its node name under AgentAspect<id>/spacenao/; filled by
    // SetupRobotPartMap.
    typedef std::map<RobotPart, std::string> TRobotPartMap;
    // Saved pose per body, holding the rotation with the position in the translation column;
    // bodies are compared by pointer.
    typedef std::map<boost::shared_ptr<oxygen::Body>, salt::Matrix> TRobotSceneMap;

    TrainServer();
    virtual ~TrainServer();

    void OnLink() override;
    void OnUnlink() override;

    boost::shared_ptr<oxygen::Transform> GetRobotPart(RobotPart part) const;
    boost::shared_ptr<oxygen::Body> GetRobotPartBody(RobotPart part) const;
    boost::shared_ptr<oxygen::Joint> GetRobotPartJoint(RobotPart part) const;
    salt::Vector3f GetRobotPartPos(RobotPart part) const;

    boost::shared_ptr<oxygen::Transform> GetBall() const;
    boost::shared_ptr<oxygen::Body> GetBallBody() const;
    salt::Vector3f GetBallPos() const;
    void DropBall(const salt::Vector3f& pos);
    void SetBallVel(const salt::Vector3f& vel);

    bool SaveRobotScene();
    bool RestoreRobotScene();
    bool MoveAndRotateAgent(const salt::Vector3f& pos, float angle);

    void SetActiveId(const std::string& id);
    std::string GetActiveId() const { return mActiveId; }

    bool Init(const std::string& trainSysName);
    boost::shared_ptr<TrainSystem> GetTrainSystem() const { return mTrainSystem; }

protected:
    void SetupRobotPartMap();

private:
    // Outcome of GetRobotBodies: no torso or root Transform, or a root with no Body below it. Each
    // caller turns the outcome into its own log line.
    enum EBodyLookup
    {
        BL_OK,
        BL_NO_PARENT,
        BL_NO_BODY
    };
    // Every body below the robot's root (the nearest Transform above the torso).
    EBodyLookup GetRobotBodies(std::vector<boost::shared_ptr<oxygen::Body> >& bodies) const;
    boost::shared_ptr<oxygen::Body> GetBallPhysics() const;

    // Agent number appended to AgentAspect in part paths. OnLink sets it to "1", and SetActiveId
    // never makes it empty.
    std::string mActiveId;
    TRobotPartMap mRobotPartMap;
    TRobotSceneMap mRobotSceneMap;
    // Looked up in OnLink; it stays null if the simulation server is missing.
    boost::shared_ptr<oxygen::SimulationServer> mSimulationServer;
    // The single training system, replaced by Init and released by OnUnlink.
    boost::shared_ptr<TrainSystem> mTrainSystem;
};

DECLARE_CLASS(TrainServer);

#endif
