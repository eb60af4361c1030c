# Orvex start-up script: server port, pacing, behaviour and the field.
set_variable('Agent.Port', 3100)
set_variable('Agent.ThinkingTime', 0)
set_variable('Agent.Challenge', 1)   # 0 debug, 1 versus, 2 walk, 3 kick, 4 none
set_variable('Agent.AttackMode', 0)

set_variable('Soccer.FieldLength', 21.0)
set_variable('Soccer.FieldWidth', 14.0)
set_variable('Soccer.GoalWidth', 2.1)
set_variable('Soccer.GoalDepth', 0.6)
set_variable('Soccer.GoalHeight', 0.8)
set_variable('Soccer.PenaltyLength', 1.8)
set_variable('Soccer.PenaltyWidth', 3.9)
