#include "tactic.h"
#include "../skill/action.h"

// Placeholder until the role tactics land.
const ActionPair Tactic::GKTactic() { return MAP(ACTION_WALK_TO, WalkToParam()); }
const ActionPair Tactic::CFTactic() { return MAP(ACTION_WALK_TO, WalkToParam()); }
const ActionPair Tactic::CFinLEFT() { return MAP(ACTION_WALK_TO, WalkToParam()); }
const ActionPair Tactic::CDMTactic() { return MAP(ACTION_WALK_TO, WalkToParam()); }
const ActionPair Tactic::CBTactic() { return MAP(ACTION_WALK_TO, WalkToParam()); }
const ActionPair Tactic::SB1Tactic() { return MAP(ACTION_WALK_TO, WalkToParam()); }
const ActionPair Tactic::SB2Tactic() { return MAP(ACTION_WALK_TO, WalkToParam()); }
