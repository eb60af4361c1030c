// A rigid body of the physics world. It is made when attached below the
// scene, at the world pose of the Transform that holds it, and freed when
// detached. Before that (or outside a scene) setters do nothing and
// getters read zero.
#ifndef OXYGEN_BODY_H
#define OXYGEN_BODY_H

#include "basenode.h"
#include "physicsworld.h"
#include "../salt/matrix.h"
#include <vector>

namespace oxygen
{

class Body : public BaseNode
{
public:
    Body();
    virtual ~Body();

    bool IsCreated() const { return mBody != nullptr; }
    dBodyID GetODEBody() const { return mBody; }

    // Mass distributions by the shape's total mass; false before creation
    // or for a non-positive mass or size.
    bool SetBox(float mass, const salt::Vector3f& size);
    bool SetSphere(float mass, float radius);
    // Capsule along z: radius, length of the cylinder between the caps.
    bool SetCapsule(float mass, float radius, float length);
    float GetMass() const;

    // Collision shapes fixed to the body, centred on it.
    bool AddBoxCollider(const salt::Vector3f& size);
    bool AddSphereCollider(float radius);
    bool AddCapsuleCollider(float radius, float length);

    salt::Vector3f GetPosition() const;
    void SetPosition(const salt::Vector3f& pos);
    // The rotation in the 3x3 block, zero translation, bottom row (0,0,0,1).
    salt::Matrix GetRotation() const;
    // Takes the 3x3 block of rot.
    void SetRotation(const salt::Matrix& rot);
    // Rotation and position in one pose.
    salt::Matrix GetWorldTransform() const;

    salt::Vector3f GetVelocity() const;
    void SetVelocity(const salt::Vector3f& vel);
    salt::Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const salt::Vector3f& vel);

    void Enable();
    void Disable();
    bool IsEnabled() const;

    void OnLink() override;
    void OnUnlink() override;

private:
    bool AddCollider(dGeomID geom);
    void Release();

    dBodyID mBody;
    std::vector<dGeomID> mGeoms;
    boost::shared_ptr<PhysicsWorld> mWorld;
    boost::shared_ptr<PhysicsSpace> mSpace;
};

DECLARE_CLASS(Body);

} // namespace oxygen

#endif
