#include "tactic.h"
#include "oppmodel.h"
#include "worldmodel.h"
#include "../skill/action.h"

// Placeholder until the tactic frame lands.
Tactic::Tactic() : inleftflag(false) {}
Tactic::~Tactic() {}
void Tactic::OnLink() {}
void Tactic::OnUnlink() { mWM.reset(); }
void Tactic::GetOppGoal(VisionObject& goal1, VisionObject& goal2) { goal1 = GOAL_1_R; goal2 = GOAL_2_R; }
bool Tactic::ShouldShoot() { return false; }
bool Tactic::ShouldShoot2() { return false; }
bool Tactic::ShouldDribble(float) { return false; }
bool Tactic::ShouldAstar() { return false; }
