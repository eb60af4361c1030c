/*
 * Registers the simulator's parser, scene importer, perceptor, effector, state, aspect and soccer
 * class objects with the core of a given Zeitgeist, all under the root path "/". Each class object
 * is made with new and handed to the core inside a shared pointer, so the Plugin keeps no state of
 * its own. The core must already exist, so a Plugin is built after the Zeitgeist it receives.
 */
#include "plugin.h"
#include "../framework/oxygen/pluginclasses.h"
#include "../framework/oxygen/rubysceneimporter.h"
#include "../framework/oxygen/sexpparser.h"
#include "../framework/zeitgeist/core.h"

namespace plugin
{

Plugin::Plugin(zeitgeist::Zeitgeist& zg)
{
    boost::shared_ptr<zeitgeist::Core> core = zg.GetCore();
    // Every registration follows this same one-line form, so adding a class means adding one such
    // line, with the class declared in one of the included headers so that oxygen::CLASS can name
    // it.
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(SexpParser)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(RubySceneImporter)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(CollisionPerceptor)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(PerceptorHandler)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(TouchPerceptor)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(TouchPerceptorHandler)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(ForceResistancePerceptor)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(GyroRatePerceptor)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(Hinge2Effector)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(Hinge2Perceptor)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(TimePerceptor)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(HingeEffector)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(HingePerceptor)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(UniversalJointEffector)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(UniversalJointPerceptor)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(AgentState)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(ObjectState)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(SoccerNode)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(VisionPerceptor)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(Ball)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(BallStateAspect)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(GameStateAspect)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(GameStateItem)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(SoccerControlAspect)), "/");
    core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new oxygen::CLASS(SoccerRuleAspect)), "/");
}

// The registrations stay with the core after the Plugin is destroyed; nothing is unregistered
// here.
Plugin::~Plugin() {}

} // namespace plugin
