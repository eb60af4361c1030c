// The ODE world of the in-process simulation: gravity, a ground plane at
// z = 0, a collision space and the contacts of one step.
#ifndef OXYGEN_PHYSICSWORLD_H
#define OXYGEN_PHYSICSWORLD_H

#include "../salt/vector.h"
#include <boost/shared_ptr.hpp>
#include <ode/ode.h>

namespace oxygen
{

class PhysicsWorld
{
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    dWorldID GetODEWorld() const { return mWorld; }
    dSpaceID GetODESpace() const { return mSpace; }

    void SetGravity(const salt::Vector3f& g);
    salt::Vector3f GetGravity() const;

    // Collides, advances the world by dt seconds, drops the contacts.
    void Step(float dt);

private:
    static void NearCallback(void* data, dGeomID o1, dGeomID o2);

    dWorldID mWorld;
    dSpaceID mSpace;
    dJointGroupID mContacts;
    dGeomID mGround;
};

// A collision sub-space: its geoms do not collide with each other.
struct PhysicsSpace
{
    PhysicsSpace(const boost::shared_ptr<PhysicsWorld>& world);
    ~PhysicsSpace();
    PhysicsSpace(const PhysicsSpace&) = delete;
    PhysicsSpace& operator=(const PhysicsSpace&) = delete;

    dSpaceID id;
    boost::shared_ptr<PhysicsWorld> world;
};

} // namespace oxygen

#endif
