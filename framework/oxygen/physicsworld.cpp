/*
 * Owns one ODE world with its collision space, contact group and ground plane, and advances it.
 * Step collides the space, turns touching geom pairs into temporary contact joints, integrates the
 * world, then empties those joints. PhysicsSpace nests a simple sub-space inside a world's space.
 */
#include "physicsworld.h"

namespace oxygen
{

namespace
{
const int gMaxContacts = 4;

void InitODEOnce()
{
    // Process-wide flag: dInitODE2 runs once however many worlds are made.
    static bool done = false;
    if (done) return;
    done = true;
    dInitODE2(0);
}
} // namespace

PhysicsWorld::PhysicsWorld()
{
    InitODEOnce();
    mWorld = dWorldCreate();
    dWorldSetGravity(mWorld, 0, 0, -9.81);
    dWorldSetCFM(mWorld, 1e-5);
    dWorldSetERP(mWorld, 0.2);
    mSpace = dHashSpaceCreate(0);
    // geoms belong to their bodies, never to the space
    dSpaceSetCleanup(mSpace, 0);
    mContacts = dJointGroupCreate(0);
    // Ground plane at z = 0 facing +z, matching gravity along -z; it has no body.
    mGround = dCreatePlane(mSpace, 0, 0, 1, 0);
}

PhysicsWorld::~PhysicsWorld()
{
    dGeomDestroy(mGround);
    dJointGroupDestroy(mContacts);
    dSpaceDestroy(mSpace);
    dWorldDestroy(mWorld);
}

void PhysicsWorld::SetGravity(const salt::Vector3f& g) { dWorldSetGravity(mWorld, g.x(), g.y(), g.z()); }

salt::Vector3f PhysicsWorld::GetGravity() const
{
    dVector3 g;
    dWorldGetGravity(mWorld, g);
    return salt::Vector3f(static_cast<float>(g[0]), static_cast<float>(g[1]), static_cast<float>(g[2]));
}

void PhysicsWorld::NearCallback(void* data, dGeomID o1, dGeomID o2)
{
    PhysicsWorld* self = static_cast<PhysicsWorld*>(data);
    // a sub-space meets other geoms, never itself
    if (dGeomIsSpace(o1) || dGeomIsSpace(o2))
    {
        dSpaceCollide2(o1, o2, data, &PhysicsWorld::NearCallback);
        return;
    }
    dBodyID b1 = dGeomGetBody(o1);
    dBodyID b2 = dGeomGetBody(o2);
    // Pairs without any body, such as the ground against a bodyless geom, make no contacts.
    if (b1 == nullptr && b2 == nullptr) return;
    // Bodies already linked by a non-contact joint, such as a hinge, do not collide with each
    // other.
    if (b1 != nullptr && b2 != nullptr && dAreConnectedExcluding(b1, b2, dJointTypeContact)) return;

    dContact contacts[gMaxContacts];
    // At most gMaxContacts points per pair, written with a stride of one dContact.
    int n = dCollide(o1, o2, gMaxContacts, &contacts[0].geom, sizeof(dContact));
    for (int i = 0; i < n; ++i)
    {
        dSurfaceParameters& s = contacts[i].surface;
        s.mode = dContactSoftERP | dContactSoftCFM | dContactApprox1;
        s.mu = 1.0;
        s.soft_erp = 0.2;
        s.soft_cfm = 1e-4;
        dJointID c = dJointCreateContact(self->mWorld, self->mContacts, &contacts[i]);
        dJointAttach(c, b1, b2);
    }
}

void PhysicsWorld::Step(float dt)
{
    // Zero, negative or NaN steps do nothing.
    if (!(dt > 0.0f)) return;
    dSpaceCollide(mSpace, this, &PhysicsWorld::NearCallback);
    dWorldStep(mWorld, dt);
    // Contact joints last for one step only.
    dJointGroupEmpty(mContacts);
}

PhysicsSpace::PhysicsSpace(const boost::shared_ptr<PhysicsWorld>& w) : id(dSimpleSpaceCreate(w->GetODESpace())), world(w)
{
    dSpaceSetCleanup(id, 0);
}

PhysicsSpace::~PhysicsSpace() { dSpaceDestroy(id); }

} // namespace oxygen
