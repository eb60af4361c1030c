/*
 * Keeps a Transform's pose in two forms: a local matrix relative to the nearest Transform
 * ancestor, and, when the node holds a created Body, that body's own world pose, which takes
 * precedence. Setting the local pose pushes the resulting structural world pose into the body.
 * Reading the world pose takes the body's pose when there is one, else multiplies up the chain of
 * Transform ancestors.
 */
#include "transform.h"
#include "body.h"
#include "scriptargs.h"

namespace oxygen
{

boost::shared_ptr<Transform> FindParentTransform(const zeitgeist::Leaf& leaf)
{
    // Walks the parents through weak references, stopping at the first expired one; nodes between
    // that are not Transforms are skipped.
    for (boost::shared_ptr<zeitgeist::Node> p = leaf.GetParent().lock(); p.get() != nullptr;
         p = p->GetParent().lock())
    {
        boost::shared_ptr<Transform> t = boost::dynamic_pointer_cast<Transform>(p);
        if (t.get() != nullptr) return t;
    }
    return boost::shared_ptr<Transform>();
}

void Transform::SetLocalTransform(const salt::Matrix& m)
{
    mLocal = m;
    boost::shared_ptr<Body> body = GetBody();
    if (body.get() == nullptr) return;
    const salt::Matrix world = GetStructuralWorldTransform();
    body->SetPosition(world.Pos());
    body->SetRotation(world);
}

void Transform::SetLocalPos(const salt::Vector3f& pos)
{
    salt::Matrix m = mLocal;
    m.SetPos(pos);
    SetLocalTransform(m);
}

salt::Matrix Transform::GetStructuralWorldTransform() const
{
    boost::shared_ptr<Transform> parent = FindParentTransform(*this);
    // Parent world times local, so the local pose applies first; without a Transform ancestor the
    // local pose is the world pose.
    return parent.get() != nullptr ? parent->GetWorldTransform() * mLocal : mLocal;
}

salt::Matrix Transform::GetWorldTransform() const
{
    boost::shared_ptr<Body> body = GetBody();
    return body.get() != nullptr ? body->GetWorldTransform() : GetStructuralWorldTransform();
}

boost::shared_ptr<Body> Transform::GetBody() const
{
    for (const boost::shared_ptr<zeitgeist::Leaf>& child : GetChildren())
    {
        boost::shared_ptr<Body> body = boost::dynamic_pointer_cast<Body>(child);
        if (body.get() != nullptr && body->IsCreated()) return body;
    }
    return boost::shared_ptr<Body>();
}

FUNCTION(Transform, setLocalPos)
{
    salt::Vector3f v;
    if (!ReadVector(in, v)) return false;
    obj->SetLocalPos(v);
    return true;
}

void CLASS(Transform)::DefineClass()
{
    DEFINE_BASECLASS(oxygen/BaseNode);
    DEFINE_FUNCTION(setLocalPos);
}

void CLASS(AgentAspect)::DefineClass() { DEFINE_BASECLASS(oxygen/Transform); }

} // namespace oxygen
