#include "tactic.h"
#include "../skill/action.h"

// Placeholder until the ball actions land.
const ActionPair Tactic::Dribble() { return MAP(ACTION_WALK_TO, WalkToParam()); }
const ActionPair Tactic::Shoot(salt::Vector2f, salt::Vector2f) { return MAP(ACTION_WALK_TO, WalkToParam()); }
const ActionPair Tactic::Pass() { return MAP(ACTION_WALK_TO, WalkToParam()); }
const ActionPair Tactic::Assist() { return MAP(ACTION_WALK_TO, WalkToParam()); }
