// Joints between two bodies of the physics world, and the hinge joint.
// A joint node sits below the Transform of its first body; that
// Transform's frame is the joint node's own local frame.
#ifndef OXYGEN_JOINT_H
#define OXYGEN_JOINT_H

#include "basenode.h"
#include "body.h"
#include "physicsworld.h"
#include "../salt/matrix.h"
#include <boost/weak_ptr.hpp>

namespace oxygen
{

enum BodyIndex
{
    BI_FIRST = 0,
    BI_SECOND = 1
};

class Joint : public BaseNode
{
public:
    Joint();
    virtual ~Joint();

    // Joins two created bodies of one world; the second may be empty (the
    // static world). False, and nothing joined, otherwise.
    bool Attach(const boost::shared_ptr<Body>& first, const boost::shared_ptr<Body>& second);
    bool IsAttached() const { return mJoint != nullptr; }
    boost::shared_ptr<Body> GetBody(BodyIndex idx) const;
    dJointID GetODEJoint() const { return mJoint; }

    // World pose of the joint node's frame (its Transform's pose).
    salt::Matrix GetLocalFrame() const;

    void OnUnlink() override;

protected:
    virtual dJointID CreateODEJoint(dWorldID world) = 0;
    void Release();

    dJointID mJoint;
    boost::weak_ptr<Body> mFirst;
    boost::weak_ptr<Body> mSecond;
    boost::shared_ptr<PhysicsWorld> mWorld;
};

DECLARE_ABSTRACTCLASS(Joint);

class HingeJoint : public Joint
{
public:
    HingeJoint();
    virtual ~HingeJoint() {}

    // Anchor and axis are given in the first body's frame; false before Attach.
    bool SetAnchor(const salt::Vector3f& anchor);
    bool SetAxis(const salt::Vector3f& axis);
    // The anchor as fixed to that body, in the joint node's local frame.
    salt::Vector3f GetAnchor(BodyIndex idx) const;
    // The axis in world coordinates.
    salt::Vector3f GetAxis() const;

    // Stops in degrees, lo <= hi, both within [-180, 180].
    bool SetLimits(float loDeg, float hiDeg);
    // Angle of the first body about the axis relative to the second (degrees).
    float GetAngle() const;
    // Its rate, degrees per second.
    float GetRate() const;

    // Motor target velocity, rad/s, clamped to the maximum speed.
    void SetAngularMotorVelocity(float vel);
    float GetAngularMotorVelocity() const;
    void SetMaxSpeed(float vel) { mMaxSpeed = vel; }
    float GetMaxSpeed() const { return mMaxSpeed; }

    // Motor force and the joint's softness and stop behaviour.
    bool SetMotorParams(float maxForce, float cfm, float stopCfm, float stopErp, float fudge, float bounce);
    float GetParameter(int param) const;

protected:
    dJointID CreateODEJoint(dWorldID world) override;

private:
    float mMaxSpeed;
};

DECLARE_CLASS(HingeJoint);

// Resolves path from leaf: absolute, or relative with "." and "..".
boost::shared_ptr<zeitgeist::Leaf> ResolvePath(const zeitgeist::Leaf& leaf, const std::string& path);

} // namespace oxygen

#endif
