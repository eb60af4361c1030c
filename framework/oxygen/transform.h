// A scene node with a pose relative to the nearest Transform above it.
// When it holds a created Body, the body's pose is its world pose.
#ifndef OXYGEN_TRANSFORM_H
#define OXYGEN_TRANSFORM_H

#include "basenode.h"
#include "../salt/matrix.h"

namespace oxygen
{

class Body;

class Transform : public BaseNode
{
public:
    Transform() : mLocal(salt::Matrix::GetIdentity()) {}
    virtual ~Transform() {}

    const salt::Matrix& GetLocalTransform() const { return mLocal; }
    // Also moves a body held by this node.
    void SetLocalTransform(const salt::Matrix& m);
    void SetLocalPos(const salt::Vector3f& pos);
    salt::Vector3f GetLocalPos() const { return mLocal.Pos(); }

    // World pose: the body's when there is one, else parent's times local.
    salt::Matrix GetWorldTransform() const;
    // World pose from the scene structure alone (bodies ignored here).
    salt::Matrix GetStructuralWorldTransform() const;

    // The first created Body child; empty when there is none.
    boost::shared_ptr<Body> GetBody() const;

private:
    salt::Matrix mLocal;
};

DECLARE_CLASS(Transform);

// The node of one connected agent, /usr/scene/AgentAspect<id>.
class AgentAspect : public Transform
{
};

DECLARE_CLASS(AgentAspect);

// The nearest Transform above leaf; empty when there is none.
boost::shared_ptr<Transform> FindParentTransform(const zeitgeist::Leaf& leaf);

} // namespace oxygen

#endif
