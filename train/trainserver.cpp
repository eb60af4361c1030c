/*
 * Implements the training server node. It finds the active agent's body parts by building scene
 * paths from a part-to-name table and the active agent id, finds the ball and its physics body,
 * and moves, saves or restores all of the robot's bodies at once. OnLink must run first, since it
 * fills the part table and sets the id to "1"; SetActiveId then switches which AgentAspect the
 * lookups read. The whole-robot operations share GetRobotBodies, and SaveRobotScene stores poses
 * in a map that RestoreRobotScene reads back. Init replaces the held training system with a new
 * one created by class name.
 */
#include "trainserver.h"
#include "trainsystem.h"
#include "../framework/zeitgeist/core.h"
#include "../framework/zeitgeist/logserver.h"

#include <cmath>

using namespace oxygen;
using boost::shared_ptr;

namespace
{
// Depth-first walk that adds each Body strictly below node, parents before their children. node
// itself is never added, and non-Body children are still descended into.
void CollectBodies(const shared_ptr<zeitgeist::Leaf>& node, std::vector<shared_ptr<Body> >& bodies)
{
    for (const shared_ptr<zeitgeist::Leaf>& child : node->GetChildren())
    {
        shared_ptr<Body> body = boost::dynamic_pointer_cast<Body>(child);
        if (body.get() != nullptr) bodies.push_back(body);
        CollectBodies(child, bodies);
    }
}
} // namespace

TrainServer::TrainServer() : zeitgeist::Node() {}

TrainServer::~TrainServer() {}

void TrainServer::OnLink()
{
    // A missing simulation server is only logged; linking goes on, and the part table and id are
    // still set.
    mSimulationServer = boost::dynamic_pointer_cast<SimulationServer>(GetCore()->Get(gServerPath + "simulation"));
    if (mSimulationServer.get() == nullptr)
    {
        GetLog()->Error() << "(TrainServer) ERROR: SimulationServer not found\n";
    }
    SetupRobotPartMap();
    // Default agent id, so part paths read AgentAspect1 until SetActiveId changes it.
    mActiveId = "1";
}

// Releases the training system held by this server; the system node itself is not unlinked here.
void TrainServer::OnUnlink() { mTrainSystem.reset(); }

void TrainServer::SetupRobotPartMap()
{
    // The table is rebuilt from scratch on each call. Elbow parts map to the upper-arm names, so
    // an elbow and its upper arm resolve to the same Transform, Body and Joint.
    mRobotPartMap.clear();
    mRobotPartMap[PART_HEAD] = "head";
    mRobotPartMap[PART_NECK] = "neck";
    mRobotPartMap[PART_BODY] = "body";
    mRobotPartMap[PART_LSHOULDER] = "lshoulder";
    mRobotPartMap[PART_RSHOULDER] = "rshoulder";
    mRobotPartMap[PART_LUPPERARM] = "lupperarm";
    mRobotPartMap[PART_RUPPERARM] = "rupperarm";
    mRobotPartMap[PART_LELBOW] = "lupperarm";
    mRobotPartMap[PART_RELBOW] = "rupperarm";
    mRobotPartMap[PART_LLOWERARM] = "llowerarm";
    mRobotPartMap[PART_RLOWERARM] = "rlowerarm";
    mRobotPartMap[PART_LHIP_1] = "lhip1";
    mRobotPartMap[PART_RHIP_1] = "rhip1";
    mRobotPartMap[PART_LHIP_2] = "lhip2";
    mRobotPartMap[PART_RHIP_2] = "rhip2";
    mRobotPartMap[PART_LTHIGH] = "lthigh";
    mRobotPartMap[PART_RTHIGH] = "rthigh";
    mRobotPartMap[PART_LSHANK] = "lshank";
    mRobotPartMap[PART_RSHANK] = "rshank";
    mRobotPartMap[PART_LANKLE] = "lankle";
    mRobotPartMap[PART_RANKLE] = "rankle";
    mRobotPartMap[PART_LFOOT] = "lfoot";
    mRobotPartMap[PART_RFOOT] = "rfoot";
}

// ---- robot-part lookups

shared_ptr<Transform> TrainServer::GetRobotPart(RobotPart part) const
{
    // Only parts in the table are known; any other value logs and returns a null pointer.
    TRobotPartMap::const_iterator i = mRobotPartMap.find(part);
    if (i == mRobotPartMap.end())
    {
        GetLog()->Error() << "(TrainServer) unknown robot part!" << std::endl;
        return shared_ptr<Transform>();
    }
    // With id "1" and PART_LFOOT the path is gScenePath + "AgentAspect1/spacenao/lfoot". A missing
    // node, or one that is not a Transform, yields null without a log line here.
    const std::string path = gScenePath + "AgentAspect" + mActiveId + "/spacenao/" + i->second;
    return boost::dynamic_pointer_cast<Transform>(GetCore()->Get(path));
}

shared_ptr<Body> TrainServer::GetRobotPartBody(RobotPart part) const
{
    shared_ptr<Transform> node = GetRobotPart(part);
    if (node.get() == nullptr)
    {
        GetLog()->Error() << "(TrainServer) RobotPart " << static_cast<int>(part) << " Transform get failed!\n";
        return shared_ptr<Body>();
    }
    // The Body is looked up among the part Transform's children by the class name Body.
    shared_ptr<Body> body = boost::dynamic_pointer_cast<Body>(node->GetChildOfClass("Body", false));
    if (body.get() == nullptr)
    {
        GetLog()->Error() << "(TrainServer) RobotPart " << static_cast<int>(part) << " Body get failed!\n";
    }
    return body;
}

shared_ptr<Joint> TrainServer::GetRobotPartJoint(RobotPart part) const
{
    shared_ptr<Transform> node = GetRobotPart(part);
    if (node.get() == nullptr)
    {
        GetLog()->Error() << "(TrainServer) RobotPart Transform get failed!\n";
        return shared_ptr<Joint>();
    }
    // The joint is looked up with GetChildSupportingClass, whereas the body lookup uses
    // GetChildOfClass.
    shared_ptr<Joint> joint = boost::dynamic_pointer_cast<Joint>(node->GetChildSupportingClass("Joint", false));
    if (joint.get() == nullptr)
    {
        GetLog()->Error() << "(TrainServer) RobotPart Joint get failed!\n";
    }
    return joint;
}

salt::Vector3f TrainServer::GetRobotPartPos(RobotPart part) const
{
    shared_ptr<Body> body = GetRobotPartBody(part);
    if (body.get() == nullptr)
    {
        GetLog()->Error() << "(TrainServer) Body get failed!\n";
        // The origin is returned on failure, which cannot be told apart from a part really at the
        // origin. The log lines from the nested lookups are the only signal.
        return salt::Vector3f(0, 0, 0);
    }
    return body->GetPosition();
}

// ---- ball

shared_ptr<Transform> TrainServer::GetBall() const
{
    // The ball Transform sits directly at gScenePath + "Ball" and does not depend on the active
    // agent id.
    shared_ptr<Transform> ball = boost::dynamic_pointer_cast<Transform>(GetCore()->Get(gScenePath + "Ball"));
    if (ball.get() == nullptr)
    {
        GetLog()->Error() << "(TrainServer) Ball Transform get failed!\n";
    }
    return ball;
}

shared_ptr<Body> TrainServer::GetBallBody() const
{
    shared_ptr<Transform> ball = GetBall();
    if (ball.get() == nullptr) return shared_ptr<Body>();
    shared_ptr<Body> body = boost::dynamic_pointer_cast<Body>(ball->GetChildOfClass("Body", false));
    if (body.get() == nullptr)
    {
        GetLog()->Error() << "(TrainServer) Ball Body get failed!\n";
    }
    return body;
}

salt::Vector3f TrainServer::GetBallPos() const
{
    shared_ptr<Body> body = GetBallBody();
    // When there is no ball, (-1000, -1000, -1000) is returned as a fixed marker that callers can
    // test for.
    return body.get() != nullptr ? body->GetPosition() : salt::Vector3f(-1000, -1000, -1000);
}

shared_ptr<Body> TrainServer::GetBallPhysics() const
{
    // Found by the fixed path Ball/physics rather than by class as in GetBallBody, and without
    // logging. DropBall and SetBallVel therefore do nothing, silently, when it is missing.
    return boost::dynamic_pointer_cast<Body>(GetCore()->Get(gScenePath + "Ball/physics"));
}

void TrainServer::DropBall(const salt::Vector3f& pos)
{
    shared_ptr<Body> body = GetBallPhysics();
    if (body.get() == nullptr) return;
    // The position is set first and both velocities are then zeroed, so the ball starts from rest
    // at pos.
    body->SetPosition(pos);
    body->SetVelocity(salt::Vector3f(0, 0, 0));
    body->SetAngularVelocity(salt::Vector3f(0, 0, 0));
}

void TrainServer::SetBallVel(const salt::Vector3f& vel)
{
    shared_ptr<Body> body = GetBallPhysics();
    if (body.get() == nullptr) return;
    // Enable runs before the new velocity is set, so a body that the physics engine had disabled
    // at rest moves again.
    body->Enable();
    body->SetVelocity(vel);
}

// ---- robot scene

TrainServer::EBodyLookup TrainServer::GetRobotBodies(std::vector<shared_ptr<Body> >& bodies) const
{
    // Cleared first, so callers see an empty vector on every failure path.
    bodies.clear();
    shared_ptr<Transform> torso = GetRobotPart(PART_BODY);
    if (torso.get() == nullptr) return BL_NO_PARENT;
    // Bodies are collected from the torso's parent Transform, not from the torso, so the torso's
    // own Body is gathered along with every other part.
    shared_ptr<Transform> root = FindParentTransform(*torso);
    if (root.get() == nullptr) return BL_NO_PARENT;
    CollectBodies(root, bodies);
    return bodies.empty() ? BL_NO_BODY : BL_OK;
}

bool TrainServer::SaveRobotScene()
{
    // Cleared before the lookup, so a failed save also discards the earlier snapshot and a later
    // restore finds no entries.
    mRobotSceneMap.clear();
    std::vector<shared_ptr<Body> > bodies;
    switch (GetRobotBodies(bodies))
    {
    case BL_NO_PARENT:
        GetLog()->Error() << "(TrainServer) SaveRobotScene ERROR: can't get parent node.\n";
        return false;
    case BL_NO_BODY:
        GetLog()->Error() << "(TrainServer) SaveRobotScene ERROR: agent aspect doesn't have "
                          << "children of type Body\n";
        return false;
    case BL_OK: break;
    }
    for (const shared_ptr<Body>& body : bodies)
    {
        // Each pose is the body's rotation with its position written into the translation column.
        salt::Matrix m = body->GetRotation();
        m.SetPos(body->GetPosition());
        // Keyed by the body pointer, so a restore only matches these same Body objects; bodies
        // created later are unknown to it.
        mRobotSceneMap[body] = m;
    }
    return true;
}

bool TrainServer::RestoreRobotScene()
{
    std::vector<shared_ptr<Body> > bodies;
    switch (GetRobotBodies(bodies))
    {
    case BL_NO_PARENT:
        GetLog()->Error() << "(TrainServer) RestoreRobotScene ERROR: can't get parent node.\n";
        return false;
    case BL_NO_BODY:
        GetLog()->Error() << "(TrainServer) RestoreRobotScene ERROR: agent aspect "
                          << "doesn't have children of type Body\n";
        return false;
    case BL_OK: break;
    }
    for (const shared_ptr<Body>& body : bodies)
    {
        TRobotSceneMap::const_iterator i = mRobotSceneMap.find(body);
        if (i == mRobotSceneMap.end())
        {
            // Bodies missing from the snapshot are logged and skipped. The rest are still
            // restored, and the call still returns true.
            GetLog()->Error() << "(TrainServer) RestoreRobotScene: unknown robot part!" << std::endl;
            continue;
        }
        // Pos() takes the translation back out of the stored matrix. The velocities are zeroed so
        // the restored pose does not keep the motion it had before.
        body->SetPosition(i->second.Pos());
        body->SetVelocity(salt::Vector3f(0, 0, 0));
        body->SetAngularVelocity(salt::Vector3f(0, 0, 0));
        body->SetRotation(i->second);
    }
    return true;
}

bool TrainServer::MoveAndRotateAgent(const salt::Vector3f& pos, float angle)
{
    // The torso position is read before any body moves; it is the pivot for every offset below.
    const salt::Vector3f t = GetRobotPartPos(PART_BODY);
    std::vector<shared_ptr<Body> > bodies;
    switch (GetRobotBodies(bodies))
    {
    case BL_NO_PARENT:
        GetLog()->Error() << "(TrainServer) MoveAndRotateAgent ERROR: can't get parent node.\n";
        return false;
    case BL_NO_BODY:
        GetLog()->Error() << "(TrainServer) MoveAndRotateAgent ERROR: agent aspect doesn't have "
                          << "children of type Body\n";
        return false;
    case BL_OK: break;
    }
    shared_ptr<Body> torso = GetRobotPartBody(PART_BODY);
    if (torso.get() == nullptr) return false;

    // m undoes the torso's current rotation and then yaws by angle about z. The torso therefore
    // ends with rotation rz alone: upright, and facing angle degrees.
    const salt::Matrix rinv = torso->GetRotation().InverseRigid();
    // Degrees to radians: 90 gives 1.5708.
    const double a = angle * 0.017453292519943295;
    salt::Matrix rz = salt::Matrix::GetIdentity();
    rz(0, 0) = static_cast<float>(std::cos(a));
    rz(1, 0) = static_cast<float>(std::sin(a));
    rz(0, 1) = static_cast<float>(-std::sin(a));
    rz(1, 1) = static_cast<float>(std::cos(a));
    const salt::Matrix m = rz * rinv;

    for (const shared_ptr<Body>& body : bodies)
    {
        const salt::Matrix rot = m * body->GetRotation();
        // Offsets from the old torso position are rotated and moved to pos. Example: torso at (1,
        // 0, 0.3) with identity rotation, angle 90, pos (0, 0, 0.3). A body at (1, 1, 0.3) has
        // offset (0, 1, 0), rotates to (-1, 0, 0) and lands at (-1, 0, 0.3), while the torso
        // itself lands at pos.
        const salt::Vector3f p = m.Rotate(body->GetPosition() - t) + pos;
        body->SetPosition(p);
        body->SetVelocity(salt::Vector3f(0, 0, 0));
        body->SetAngularVelocity(salt::Vector3f(0, 0, 0));
        body->SetRotation(rot);
    }
    return true;
}

// ---- other operations

void TrainServer::SetActiveId(const std::string& id)
{
    // An empty id is ignored, and the previous id stays.
    if (!id.empty()) mActiveId = id;
}

bool TrainServer::Init(const std::string& trainSysName)
{
    GetLog()->Normal() << "(TrainServer) Init " << trainSysName << "\n";
    // Any earlier system is released first, so an empty name leaves the server with no system and
    // returns true.
    mTrainSystem.reset();
    if (trainSysName.empty()) return true;

    const std::string path = gServerPath + "trainserver/" + trainSysName;
    // trainSysName is used both as the class to instantiate and as the last path element under
    // gServerPath + "trainserver/".
    shared_ptr<zeitgeist::Leaf> node = GetCore()->CreateContext()->New(trainSysName, path);
    mTrainSystem = boost::dynamic_pointer_cast<TrainSystem>(node);
    if (mTrainSystem.get() == nullptr)
    {
        // a node of another class is not kept below the training server
        if (node.get() != nullptr)
        {
            node->UnlinkChildren();
            node->Unlink();
        }
        GetLog()->Error() << "(TrainServer) ERROR: unable to create " << trainSysName << "\n";
        return false;
    }
    // If Init fails, the new system stays held and linked; only the return value and the log line
    // report the failure.
    if (!mTrainSystem->Init())
    {
        GetLog()->Error() << "(TrainServer) ERROR: unable to initialize " << trainSysName << "\n";
        return false;
    }
    return true;
}
