#include "tactic.h"
#include "../skill/action.h"

// Placeholder until the attack-mode tactics land.
const ActionPair Tactic::AttackTactic() { return MAP(ACTION_WALK_TO, WalkToParam()); }
const ActionPair Tactic::SubAttack() { return MAP(ACTION_WALK_TO, WalkToParam()); }
const ActionPair Tactic::GoalKickTactic() { return MAP(ACTION_WALK_TO, WalkToParam()); }
