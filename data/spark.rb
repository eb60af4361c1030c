# Framework start-up: the in-process simulation.
set_variable('Spark.SimStep', 0.02)

# the scene with its physics world (gravity, ground plane at z = 0); it
# steps once per simulation cycle
new_node('oxygen/Scene', '/usr/scene')
new_node('oxygen/GameControlServer', '/sys/server/gamecontrol')

# the ball at the centre spot: radius 0.042 m, mass 0.026 kg
new_node('oxygen/Transform', '/usr/scene/Ball')
call_function('/usr/scene/Ball', 'setLocalPos', 0.0, 0.0, 0.042)
new_node('oxygen/Body', '/usr/scene/Ball/physics')
call_function('/usr/scene/Ball/physics', 'setSphere', 0.026, 0.042)
call_function('/usr/scene/Ball/physics', 'addSphereCollider', 0.042)
