/*
 * Registers the oxygen class objects with the core so that they can be created by name.
 */
#include "oxygen.h"
#include "basenode.h"
#include "body.h"
#include "gamecontrolserver.h"
#include "joint.h"
#include "scene.h"
#include "simcontrolnode.h"
#include "simulationserver.h"
#include "transform.h"
#include "../zeitgeist/core.h"

namespace oxygen
{

// Each class goes under the "oxygen/" prefix, which is how other code names them, as in
// New("oxygen/AgentAspect", ...) or DEFINE_BASECLASS(oxygen/BaseNode); a class left out here
// cannot be created by that name.
void RegisterClasses(zeitgeist::Core& core)
{
    core.RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(SimulationServer)), "oxygen/");
    core.RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(SimControlNode)), "oxygen/");
    core.RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(BaseNode)), "oxygen/");
    core.RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(GameControlServer)), "oxygen/");
    core.RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(Scene)), "oxygen/");
    core.RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(Space)), "oxygen/");
    core.RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(Transform)), "oxygen/");
    core.RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(AgentAspect)), "oxygen/");
    core.RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(Body)), "oxygen/");
    core.RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(Joint)), "oxygen/");
    core.RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(HingeJoint)), "oxygen/");
}

} // namespace oxygen
