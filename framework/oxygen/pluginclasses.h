// Perceptor, effector and soccer classes of the plugin registry. The
// in-process simulation does not model them: they exist so that their
// names resolve for scripts and scenes, as plain scene nodes.
#ifndef OXYGEN_PLUGINCLASSES_H
#define OXYGEN_PLUGINCLASSES_H

#include "basenode.h"
#include "../zeitgeist/class.h"

namespace oxygen
{

// Adds no member to BaseNode, so the class exists only as a distinct registry type and an instance
// holds or does nothing beyond what BaseNode gives it.
class CollisionPerceptor : public BaseNode
{
};
// DECLARE_CLASS pairs the type with its registry class, whose DefineClass body is in
// pluginclasses.cpp; every class below repeats this pair.
DECLARE_CLASS(CollisionPerceptor);

class PerceptorHandler : public BaseNode
{
};
DECLARE_CLASS(PerceptorHandler);

class TouchPerceptor : public BaseNode
{
};
DECLARE_CLASS(TouchPerceptor);

class TouchPerceptorHandler : public BaseNode
{
};
DECLARE_CLASS(TouchPerceptorHandler);

class ForceResistancePerceptor : public BaseNode
{
};
DECLARE_CLASS(ForceResistancePerceptor);

class GyroRatePerceptor : public BaseNode
{
};
DECLARE_CLASS(GyroRatePerceptor);

// The effector classes are as empty as the perceptors: an effector node in a scene accepts no
// commands of its own.
class Hinge2Effector : public BaseNode
{
};
DECLARE_CLASS(Hinge2Effector);

class Hinge2Perceptor : public BaseNode
{
};
DECLARE_CLASS(Hinge2Perceptor);

class TimePerceptor : public BaseNode
{
};
DECLARE_CLASS(TimePerceptor);

class HingeEffector : public BaseNode
{
};
DECLARE_CLASS(HingeEffector);

class HingePerceptor : public BaseNode
{
};
DECLARE_CLASS(HingePerceptor);

class UniversalJointEffector : public BaseNode
{
};
DECLARE_CLASS(UniversalJointEffector);

class UniversalJointPerceptor : public BaseNode
{
};
DECLARE_CLASS(UniversalJointPerceptor);

class AgentState : public BaseNode
{
};
DECLARE_CLASS(AgentState);

class ObjectState : public BaseNode
{
};
DECLARE_CLASS(ObjectState);

class SoccerNode : public BaseNode
{
};
DECLARE_CLASS(SoccerNode);

class VisionPerceptor : public BaseNode
{
};
DECLARE_CLASS(VisionPerceptor);

// Ball adds nothing either, so a ball node made from a scene file gets no body or state from this
// class.
class Ball : public BaseNode
{
};
DECLARE_CLASS(Ball);

class BallStateAspect : public BaseNode
{
};
DECLARE_CLASS(BallStateAspect);

class GameStateAspect : public BaseNode
{
};
DECLARE_CLASS(GameStateAspect);

class GameStateItem : public BaseNode
{
};
DECLARE_CLASS(GameStateItem);

class SoccerControlAspect : public BaseNode
{
};
DECLARE_CLASS(SoccerControlAspect);

// The last of the empty classes; a class added here needs a matching DefineClass line in
// pluginclasses.cpp.
class SoccerRuleAspect : public BaseNode
{
};
DECLARE_CLASS(SoccerRuleAspect);

} // namespace oxygen

#endif
