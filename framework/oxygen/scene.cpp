/*
 * Ties a Scene's physics world to the simulation server: linking installs a step hook that
 * advances the world each cycle, and unlinking clears that hook. Space builds its collision
 * sub-space lazily from the world of the nearest Scene above it, and two helpers find the nearest
 * Scene or Space by walking up the parent chain.
 */
#include "scene.h"
#include "scriptargs.h"
#include "simulationserver.h"
#include "../zeitgeist/core.h"

namespace oxygen
{

Scene::Scene() : BaseNode(), mWorld(new PhysicsWorld()), mHooked(false) {}

Scene::~Scene() {}

void Scene::OnLink()
{
    boost::shared_ptr<zeitgeist::Core> core = GetCore();
    boost::shared_ptr<SimulationServer> sim = core.get()
        ? boost::dynamic_pointer_cast<SimulationServer>(core->Get("/sys/server/simulation"))
        : boost::shared_ptr<SimulationServer>();
    if (sim.get() == nullptr) return;
    // The hook holds only a weak pointer, so it does not keep the scene alive; once the scene is
    // gone, a step does nothing.
    boost::weak_ptr<Scene> self = boost::static_pointer_cast<Scene>(shared_from_this());
    sim->SetStepHook([self](float dt) {
        boost::shared_ptr<Scene> scene = self.lock();
        if (scene.get() != nullptr) scene->Step(dt);
    });
    // Only a scene that installed the hook clears it in OnUnlink, so unlinking a scene that found
    // no server leaves the server's hook untouched.
    mHooked = true;
}

void Scene::OnUnlink()
{
    if (!mHooked) return;
    mHooked = false;
    boost::shared_ptr<zeitgeist::Core> core = GetCore();
    boost::shared_ptr<SimulationServer> sim = core.get()
        ? boost::dynamic_pointer_cast<SimulationServer>(core->Get("/sys/server/simulation"))
        : boost::shared_ptr<SimulationServer>();
    if (sim.get() != nullptr) sim->SetStepHook(SimulationServer::TStepHook());
}

boost::shared_ptr<PhysicsSpace> Space::GetPhysicsSpace()
{
    if (mSpace.get() == nullptr)
    {
        boost::shared_ptr<Scene> scene = FindScene(*this);
        // Without a scene above, the pointer stays empty and the next call tries again.
        if (scene.get() != nullptr) mSpace.reset(new PhysicsSpace(scene->GetPhysicsWorld()));
    }
    return mSpace;
}

boost::shared_ptr<Scene> FindScene(const zeitgeist::Leaf& leaf)
{
    for (boost::shared_ptr<zeitgeist::Node> p = leaf.GetParent().lock(); p.get() != nullptr;
         p = p->GetParent().lock())
    {
        boost::shared_ptr<Scene> scene = boost::dynamic_pointer_cast<Scene>(p);
        if (scene.get() != nullptr) return scene;
    }
    return boost::shared_ptr<Scene>();
}

boost::shared_ptr<PhysicsSpace> FindPhysicsSpace(const zeitgeist::Leaf& leaf)
{
    for (boost::shared_ptr<zeitgeist::Node> p = leaf.GetParent().lock(); p.get() != nullptr;
         p = p->GetParent().lock())
    {
        boost::shared_ptr<Space> space = boost::dynamic_pointer_cast<Space>(p);
        // The search stops at the nearest Space, even when that Space lies outside any scene and
        // so yields an empty pointer.
        if (space.get() != nullptr) return space->GetPhysicsSpace();
    }
    return boost::shared_ptr<PhysicsSpace>();
}

FUNCTION(Scene, setGravity)
{
    salt::Vector3f g;
    // Needs exactly three numbers; false here makes the scene importer report the call as failed.
    if (!ReadVector(in, g)) return false;
    obj->GetPhysicsWorld()->SetGravity(g);
    return true;
}

void CLASS(Scene)::DefineClass()
{
    DEFINE_BASECLASS(oxygen/BaseNode);
    DEFINE_FUNCTION(setGravity);
}

void CLASS(Space)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }

} // namespace oxygen
