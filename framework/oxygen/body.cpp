/*
 * Wraps an ODE rigid body and its collision geoms as a scene-graph node. OnLink creates the body
 * in the scene's physics world at its parent Transform's pose, and OnUnlink and the destructor
 * free it through Release. Every setter and getter checks that the body exists first. Mass and
 * collider sizes are given in the body's frame, and the script functions parse floats and forward
 * to them.
 */
#include "body.h"
#include "scene.h"
#include "scriptargs.h"
#include "transform.h"

namespace oxygen
{

namespace
{
salt::Vector3f ToVector(const dReal* v)
{
    return salt::Vector3f(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
}

// Strict comparisons, so a NaN component fails too.
bool Positive(const salt::Vector3f& v) { return v.x() > 0.0f && v.y() > 0.0f && v.z() > 0.0f; }
} // namespace

Body::Body() : mBody(nullptr) {}

Body::~Body() { Release(); }

void Body::OnLink()
{
    // Frees any body from an earlier link first, so relinking never leaves a second ODE body
    // behind; without a scene the node stays uncreated.
    Release();
    boost::shared_ptr<Scene> scene = FindScene(*this);
    if (scene.get() == nullptr) return;
    mWorld = scene->GetPhysicsWorld();
    // May be empty; the collider calls then use the world's top-level space.
    mSpace = FindPhysicsSpace(*this);
    mBody = dBodyCreate(mWorld->GetODEWorld());
    boost::shared_ptr<Transform> holder = FindParentTransform(*this);
    if (holder.get() != nullptr)
    {
        const salt::Matrix pose = holder->GetStructuralWorldTransform();
        SetPosition(pose.Pos());
        SetRotation(pose);
    }
}

void Body::OnUnlink() { Release(); }

void Body::Release()
{
    // Geoms go first, while the body they are bound to still exists; the spaces do not destroy
    // them, since their cleanup is switched off.
    for (dGeomID g : mGeoms) dGeomDestroy(g);
    mGeoms.clear();
    if (mBody != nullptr) dBodyDestroy(mBody);
    mBody = nullptr;
    mSpace.reset();
    mWorld.reset();
}

bool Body::SetBox(float mass, const salt::Vector3f& size)
{
    // !(mass > 0) also rejects NaN, which a plain mass <= 0 test would let through.
    if (mBody == nullptr || !(mass > 0.0f) || !Positive(size)) return false;
    dMass m;
    dMassSetBoxTotal(&m, mass, size.x(), size.y(), size.z());
    dBodySetMass(mBody, &m);
    return true;
}

bool Body::SetSphere(float mass, float radius)
{
    if (mBody == nullptr || !(mass > 0.0f) || !(radius > 0.0f)) return false;
    dMass m;
    dMassSetSphereTotal(&m, mass, radius);
    dBodySetMass(mBody, &m);
    return true;
}

bool Body::SetCapsule(float mass, float radius, float length)
{
    if (mBody == nullptr || !(mass > 0.0f) || !(radius > 0.0f) || !(length > 0.0f)) return false;
    dMass m;
    // Direction 3 is ODE's z axis.
    dMassSetCapsuleTotal(&m, mass, 3, radius, length);
    dBodySetMass(mBody, &m);
    return true;
}

float Body::GetMass() const
{
    // Reads 0 before creation, like the other getters.
    if (mBody == nullptr) return 0.0f;
    dMass m;
    dBodyGetMass(mBody, &m);
    return static_cast<float>(m.mass);
}

bool Body::AddCollider(dGeomID geom)
{
    // Binding makes the geom follow the body's pose; keeping it in mGeoms lets Release destroy it.
    dGeomSetBody(geom, mBody);
    mGeoms.push_back(geom);
    return true;
}

bool Body::AddBoxCollider(const salt::Vector3f& size)
{
    if (mBody == nullptr || !Positive(size)) return false;
    // A sub-space found at link time takes precedence over the world's hash space.
    dSpaceID space = mSpace.get() ? mSpace->id : mWorld->GetODESpace();
    return AddCollider(dCreateBox(space, size.x(), size.y(), size.z()));
}

bool Body::AddSphereCollider(float radius)
{
    if (mBody == nullptr || !(radius > 0.0f)) return false;
    dSpaceID space = mSpace.get() ? mSpace->id : mWorld->GetODESpace();
    return AddCollider(dCreateSphere(space, radius));
}

bool Body::AddCapsuleCollider(float radius, float length)
{
    if (mBody == nullptr || !(radius > 0.0f) || !(length > 0.0f)) return false;
    dSpaceID space = mSpace.get() ? mSpace->id : mWorld->GetODESpace();
    return AddCollider(dCreateCapsule(space, radius, length));
}

salt::Vector3f Body::GetPosition() const
{
    return mBody != nullptr ? ToVector(dBodyGetPosition(mBody)) : salt::Vector3f();
}

void Body::SetPosition(const salt::Vector3f& pos)
{
    if (mBody != nullptr) dBodySetPosition(mBody, pos.x(), pos.y(), pos.z());
}

salt::Matrix Body::GetRotation() const
{
    salt::Matrix m = salt::Matrix::GetIdentity();
    if (mBody == nullptr) return m;
    // ODE: 3 rows of 4, row-major
    const dReal* r = dBodyGetRotation(mBody);
    // Only the 3x3 block is copied; m started as identity, so translation stays zero. For example,
    // element (1,2) comes from r[6].
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) m(row, col) = static_cast<float>(r[row * 4 + col]);
    return m;
}

void Body::SetRotation(const salt::Matrix& rot)
{
    if (mBody == nullptr) return;
    dMatrix3 r;
    for (int row = 0; row < 3; ++row)
    {
        for (int col = 0; col < 3; ++col) r[row * 4 + col] = rot(row, col);
        // ODE's fourth column in each row is padding and is zeroed.
        r[row * 4 + 3] = 0;
    }
    dBodySetRotation(mBody, r);
}

salt::Matrix Body::GetWorldTransform() const
{
    salt::Matrix m = GetRotation();
    m.SetPos(GetPosition());
    return m;
}

salt::Vector3f Body::GetVelocity() const
{
    return mBody != nullptr ? ToVector(dBodyGetLinearVel(mBody)) : salt::Vector3f();
}

void Body::SetVelocity(const salt::Vector3f& vel)
{
    if (mBody != nullptr) dBodySetLinearVel(mBody, vel.x(), vel.y(), vel.z());
}

salt::Vector3f Body::GetAngularVelocity() const
{
    return mBody != nullptr ? ToVector(dBodyGetAngularVel(mBody)) : salt::Vector3f();
}

void Body::SetAngularVelocity(const salt::Vector3f& vel)
{
    if (mBody != nullptr) dBodySetAngularVel(mBody, vel.x(), vel.y(), vel.z());
}

void Body::Enable()
{
    if (mBody != nullptr) dBodyEnable(mBody);
}

void Body::Disable()
{
    if (mBody != nullptr) dBodyDisable(mBody);
}

bool Body::IsEnabled() const { return mBody != nullptr && dBodyIsEnabled(mBody) != 0; }

FUNCTION(Body, setBox)
{
    float f[4];
    // Four floats: the mass, then the box's x, y and z sizes.
    return ReadFloats(in, f, 4) && obj->SetBox(f[0], salt::Vector3f(f[1], f[2], f[3]));
}

FUNCTION(Body, setSphere)
{
    float f[2];
    return ReadFloats(in, f, 2) && obj->SetSphere(f[0], f[1]);
}

FUNCTION(Body, setCapsule)
{
    float f[3];
    return ReadFloats(in, f, 3) && obj->SetCapsule(f[0], f[1], f[2]);
}

FUNCTION(Body, addBoxCollider)
{
    salt::Vector3f v;
    return ReadVector(in, v) && obj->AddBoxCollider(v);
}

FUNCTION(Body, addSphereCollider)
{
    float r;
    return ReadFloats(in, &r, 1) && obj->AddSphereCollider(r);
}

FUNCTION(Body, addCapsuleCollider)
{
    float f[2];
    return ReadFloats(in, f, 2) && obj->AddCapsuleCollider(f[0], f[1]);
}

FUNCTION(Body, setPosition)
{
    salt::Vector3f v;
    // Reports false before creation instead of letting SetPosition silently do nothing.
    if (!ReadVector(in, v) || !obj->IsCreated()) return false;
    obj->SetPosition(v);
    return true;
}

FUNCTION(Body, setVelocity)
{
    salt::Vector3f v;
    if (!ReadVector(in, v) || !obj->IsCreated()) return false;
    // Wakes the body first; a disabled body would otherwise not move with the new velocity.
    obj->Enable();
    obj->SetVelocity(v);
    return true;
}

// Script names of the Body functions, which also inherit BaseNode's importScene.
void CLASS(Body)::DefineClass()
{
    DEFINE_BASECLASS(oxygen/BaseNode);
    DEFINE_FUNCTION(setBox);
    DEFINE_FUNCTION(setSphere);
    DEFINE_FUNCTION(setCapsule);
    DEFINE_FUNCTION(addBoxCollider);
    DEFINE_FUNCTION(addSphereCollider);
    DEFINE_FUNCTION(addCapsuleCollider);
    DEFINE_FUNCTION(setPosition);
    DEFINE_FUNCTION(setVelocity);
}

} // namespace oxygen
