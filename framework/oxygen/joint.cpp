/*
 * Models ODE joints as scene-graph nodes, with the hinge as the concrete kind, and provides the
 * path lookup that scripts use to find bodies. Attach creates the ODE joint between two bodies of
 * the same scene's world. The hinge setters carry anchor and axis from the first body's frame into
 * world space, and the getters convert back to local space or from radians to degrees. A joint
 * holds its bodies weakly and its world strongly; Release, called on unlink, re-attach and
 * destruction, drops all three.
 */
#include "joint.h"
#include "scene.h"
#include "scriptargs.h"
#include "transform.h"
#include "../zeitgeist/core.h"

#include <cmath>

namespace oxygen
{

namespace
{
const double gDegToRad = 3.14159265358979323846 / 180.0;

salt::Vector3f ToVector(const dVector3 v)
{
    return salt::Vector3f(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
}
} // namespace

// Absolute paths go to the core; relative ones are walked one segment at a time with GetChild,
// starting from leaf. The loop runs up to i == path.size() so that the last segment is flushed.
// Empty segments from doubled or trailing slashes are skipped, and a missing child ends the walk
// with an empty result. An empty path returns leaf itself. For example, "../b" calls
// GetChild("..") and then GetChild("b").
boost::shared_ptr<zeitgeist::Leaf> ResolvePath(const zeitgeist::Leaf& leaf, const std::string& path)
{
    if (!path.empty() && path[0] == '/')
    {
        boost::shared_ptr<zeitgeist::Core> core = leaf.GetCore();
        return core.get() ? core->Get(path) : boost::shared_ptr<zeitgeist::Leaf>();
    }
    boost::shared_ptr<zeitgeist::Leaf> cur =
        boost::const_pointer_cast<zeitgeist::Leaf>(boost::static_pointer_cast<const zeitgeist::Leaf>(leaf.shared_from_this()));
    std::string part;
    for (size_t i = 0; i <= path.size() && cur.get() != nullptr; ++i)
    {
        if (i < path.size() && path[i] != '/')
        {
            part += path[i];
            continue;
        }
        if (!part.empty()) cur = cur->GetChild(part);
        part.clear();
    }
    return cur;
}

// ---- Joint

Joint::Joint() : mJoint(nullptr) {}

Joint::~Joint() { Release(); }

void Joint::Release()
{
    if (mJoint != nullptr) dJointDestroy(mJoint);
    mJoint = nullptr;
    mFirst.reset();
    mSecond.reset();
    mWorld.reset();
}

void Joint::OnUnlink() { Release(); }

bool Joint::Attach(const boost::shared_ptr<Body>& first, const boost::shared_ptr<Body>& second)
{
    // The first body must exist, be created and differ from the second; an empty second is
    // allowed.
    if (first.get() == nullptr || !first->IsCreated() || first == second) return false;
    if (second.get() != nullptr && !second->IsCreated()) return false;
    boost::shared_ptr<Scene> scene = FindScene(*first);
    if (scene.get() == nullptr) return false;
    // Both bodies must belong to the same scene, and so to the same physics world.
    if (second.get() != nullptr && FindScene(*second) != scene) return false;
    // An earlier joint is destroyed only after all checks pass, so a failed Attach keeps the old
    // joint.
    Release();
    mWorld = scene->GetPhysicsWorld();
    mJoint = CreateODEJoint(mWorld->GetODEWorld());
    // A null second body ties the first to the static environment.
    dJointAttach(mJoint, first->GetODEBody(), second.get() ? second->GetODEBody() : nullptr);
    // Weak references: the joint never keeps a body alive, and GetBody returns empty once a body
    // is gone.
    mFirst = first;
    mSecond = second;
    return true;
}

boost::shared_ptr<Body> Joint::GetBody(BodyIndex idx) const
{
    return idx == BI_FIRST ? mFirst.lock() : mSecond.lock();
}

salt::Matrix Joint::GetLocalFrame() const
{
    boost::shared_ptr<Transform> t = FindParentTransform(*this);
    return t.get() != nullptr ? t->GetWorldTransform() : salt::Matrix::GetIdentity();
}

// ---- HingeJoint

HingeJoint::HingeJoint() : mMaxSpeed(6.1395f) {}

dJointID HingeJoint::CreateODEJoint(dWorldID world) { return dJointCreateHinge(world, 0); }

bool HingeJoint::SetAnchor(const salt::Vector3f& anchor)
{
    boost::shared_ptr<Body> first = mFirst.lock();
    if (mJoint == nullptr || first.get() == nullptr) return false;
    // The anchor is a point, so the body's full pose applies: a body at (0,0,1) with no rotation
    // turns (0,0,0.5) into (0,0,1.5).
    const salt::Vector3f w = first->GetWorldTransform().Transform(anchor);
    dJointSetHingeAnchor(mJoint, w.x(), w.y(), w.z());
    return true;
}

bool HingeJoint::SetAxis(const salt::Vector3f& axis)
{
    boost::shared_ptr<Body> first = mFirst.lock();
    if (mJoint == nullptr || first.get() == nullptr || !(axis.Length() > 0.0f)) return false;
    // A direction takes only the rotation; a zero or NaN length fails the > 0 test.
    const salt::Vector3f w = first->GetRotation().Rotate(axis);
    dJointSetHingeAxis(mJoint, w.x(), w.y(), w.z());
    return true;
}

salt::Vector3f HingeJoint::GetAnchor(BodyIndex idx) const
{
    if (mJoint == nullptr) return salt::Vector3f();
    dVector3 a;
    if (idx == BI_FIRST) dJointGetHingeAnchor(mJoint, a);
    else dJointGetHingeAnchor2(mJoint, a);
    const salt::Matrix frame = GetLocalFrame();
    // The world point is moved into the joint node's frame: subtract that frame's origin, then
    // undo its rotation.
    return frame.InverseRotate(ToVector(a) - frame.Pos());
}

salt::Vector3f HingeJoint::GetAxis() const
{
    if (mJoint == nullptr) return salt::Vector3f();
    dVector3 a;
    dJointGetHingeAxis(mJoint, a);
    return ToVector(a);
}

bool HingeJoint::SetLimits(float loDeg, float hiDeg)
{
    // The negated comparison also rejects NaN stops.
    if (mJoint == nullptr || !(loDeg <= hiDeg) || loDeg < -180.0f || hiDeg > 180.0f) return false;
    // the high stop first, so that lo <= hi holds at every moment
    dJointSetHingeParam(mJoint, dParamHiStop, hiDeg * gDegToRad);
    dJointSetHingeParam(mJoint, dParamLoStop, loDeg * gDegToRad);
    dJointSetHingeParam(mJoint, dParamHiStop, hiDeg * gDegToRad);
    return true;
}

float HingeJoint::GetAngle() const
{
    // ODE reports radians; dividing by gDegToRad gives degrees.
    return mJoint != nullptr ? static_cast<float>(dJointGetHingeAngle(mJoint) / gDegToRad) : 0.0f;
}

float HingeJoint::GetRate() const
{
    return mJoint != nullptr ? static_cast<float>(dJointGetHingeAngleRate(mJoint) / gDegToRad) : 0.0f;
}

void HingeJoint::SetAngularMotorVelocity(float vel)
{
    if (mJoint == nullptr || std::isnan(vel)) return;
    // With the default maximum of 6.1395, a request of 10 becomes 6.1395 and -10 becomes -6.1395.
    if (vel > mMaxSpeed) vel = mMaxSpeed;
    if (vel < -mMaxSpeed) vel = -mMaxSpeed;
    boost::shared_ptr<Body> first = mFirst.lock();
    // Wakes the first body so the new motor target takes effect on a body that ODE had disabled.
    if (first.get() != nullptr) first->Enable();
    dJointSetHingeParam(mJoint, dParamVel, vel);
}

float HingeJoint::GetAngularMotorVelocity() const { return GetParameter(dParamVel); }

bool HingeJoint::SetMotorParams(float maxForce, float cfm, float stopCfm, float stopErp, float fudge, float bounce)
{
    // Every value is checked before any is written, so a rejected call changes nothing.
    if (mJoint == nullptr || maxForce < 0.0f || cfm < 0.0f || stopCfm < 0.0f || stopErp < 0.0f || stopErp > 1.0f ||
        fudge < 0.0f || fudge > 1.0f || bounce < 0.0f || bounce > 1.0f)
        return false;
    dJointSetHingeParam(mJoint, dParamFMax, maxForce);
    dJointSetHingeParam(mJoint, dParamCFM, cfm);
    dJointSetHingeParam(mJoint, dParamStopCFM, stopCfm);
    dJointSetHingeParam(mJoint, dParamStopERP, stopErp);
    dJointSetHingeParam(mJoint, dParamFudgeFactor, fudge);
    dJointSetHingeParam(mJoint, dParamBounce, bounce);
    return true;
}

float HingeJoint::GetParameter(int param) const
{
    return mJoint != nullptr ? static_cast<float>(dJointGetHingeParam(mJoint, param)) : 0.0f;
}

// ---- script functions

FUNCTION(Joint, attach)
{
    std::string p1, p2;
    zeitgeist::ParameterList::TVector_const_iterator it = in.begin();
    if (in.GetSize() < 1 || in.GetSize() > 2 || !in.AdvanceValue(it, p1)) return false;
    boost::shared_ptr<Body> first = boost::dynamic_pointer_cast<Body>(ResolvePath(*obj, p1));
    boost::shared_ptr<Body> second;
    if (in.GetSize() == 2)
    {
        // A second path that does not resolve to a Body fails here instead of joining to the
        // static world; an unresolved first path is left for Attach to reject.
        if (!in.AdvanceValue(it, p2)) return false;
        second = boost::dynamic_pointer_cast<Body>(ResolvePath(*obj, p2));
        if (second.get() == nullptr) return false;
    }
    return obj->Attach(first, second);
}

FUNCTION(HingeJoint, setAnchor)
{
    salt::Vector3f v;
    return ReadVector(in, v) && obj->SetAnchor(v);
}

FUNCTION(HingeJoint, setAxis)
{
    salt::Vector3f v;
    return ReadVector(in, v) && obj->SetAxis(v);
}

FUNCTION(HingeJoint, setLimits)
{
    float f[2];
    return ReadFloats(in, f, 2) && obj->SetLimits(f[0], f[1]);
}

FUNCTION(HingeJoint, setMaxSpeed)
{
    float f;
    // Negative and NaN speeds are rejected.
    if (!ReadFloats(in, &f, 1) || !(f >= 0.0f)) return false;
    obj->SetMaxSpeed(f);
    return true;
}

FUNCTION(HingeJoint, setMotorParams)
{
    float f[6];
    return ReadFloats(in, f, 6) && obj->SetMotorParams(f[0], f[1], f[2], f[3], f[4], f[5]);
}

// Returns the angle in degrees only when called with no arguments; otherwise returns false.
FUNCTION(HingeJoint, getAngle) { return in.IsEmpty() ? zeitgeist::GCValue(obj->GetAngle()) : zeitgeist::GCValue(false); }

void CLASS(Joint)::DefineClass()
{
    DEFINE_BASECLASS(oxygen/BaseNode);
    DEFINE_FUNCTION(attach);
}

void CLASS(HingeJoint)::DefineClass()
{
    DEFINE_BASECLASS(oxygen/Joint);
    DEFINE_FUNCTION(setAnchor);
    DEFINE_FUNCTION(setAxis);
    DEFINE_FUNCTION(setLimits);
    DEFINE_FUNCTION(setMaxSpeed);
    DEFINE_FUNCTION(setMotorParams);
    DEFINE_FUNCTION(getAngle);
}

} // namespace oxygen
