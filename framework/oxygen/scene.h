// The in-process scene at /usr/scene, which owns the physics world and
// steps it once per simulation cycle, and Space, a grouping node whose
// bodies do not collide with each other.
#ifndef OXYGEN_SCENE_H
#define OXYGEN_SCENE_H

#include "basenode.h"
#include "physicsworld.h"
#include <boost/shared_ptr.hpp>

namespace oxygen
{

class Scene : public BaseNode
{
public:
    Scene();
    virtual ~Scene();

    const boost::shared_ptr<PhysicsWorld>& GetPhysicsWorld() const { return mWorld; }
    void Step(float dt) { mWorld->Step(dt); }

    // Installs the stepping hook on /sys/server/simulation.
    void OnLink() override;
    void OnUnlink() override;

private:
    boost::shared_ptr<PhysicsWorld> mWorld;
    bool mHooked;
};

DECLARE_CLASS(Scene);

class Space : public BaseNode
{
public:
    virtual ~Space() {}

    // The collision sub-space, made on first use; empty outside a scene.
    boost::shared_ptr<PhysicsSpace> GetPhysicsSpace();
    void OnUnlink() override { mSpace.reset(); }

private:
    boost::shared_ptr<PhysicsSpace> mSpace;
};

DECLARE_CLASS(Space);

// The nearest scene above leaf; empty when there is none.
boost::shared_ptr<Scene> FindScene(const zeitgeist::Leaf& leaf);
// The sub-space of the nearest Space above leaf; empty when there is none.
boost::shared_ptr<PhysicsSpace> FindPhysicsSpace(const zeitgeist::Leaf& leaf);

} // namespace oxygen

#endif
