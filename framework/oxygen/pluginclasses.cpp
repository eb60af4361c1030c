/*
 * Registers each plugin class with the zeitgeist class registry, with oxygen/BaseNode as its base.
 * None of these DefineClass bodies adds a script function, so a scene file can create and name
 * these nodes but can call no function of their own on them.
 */
#include "pluginclasses.h"

namespace oxygen
{

// The base is given by its registry path, the same form the scene importer uses when it looks up a
// class with the oxygen/ prefix.
void CLASS(CollisionPerceptor)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(PerceptorHandler)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(TouchPerceptor)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(TouchPerceptorHandler)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(ForceResistancePerceptor)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(GyroRatePerceptor)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(Hinge2Effector)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(Hinge2Perceptor)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(TimePerceptor)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(HingeEffector)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(HingePerceptor)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(UniversalJointEffector)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(UniversalJointPerceptor)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
// The state, ball and soccer rule classes from here on are registered the same way, as plain
// nodes.
void CLASS(AgentState)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(ObjectState)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(SoccerNode)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(VisionPerceptor)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(Ball)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(BallStateAspect)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(GameStateAspect)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(GameStateItem)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(SoccerControlAspect)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }
void CLASS(SoccerRuleAspect)::DefineClass() { DEFINE_BASECLASS(oxygen/BaseNode); }

} // namespace oxygen
