// Decision node holding every tactic: each reads the world and opponent
// models and answers a skill name with its parameter.
#ifndef AGENT_TACTIC_H
#define AGENT_TACTIC_H

#include "../framework/salt/vector.h"
#include "../framework/zeitgeist/class.h"
#include "../framework/zeitgeist/leaf.h"
#include "../utils/define.h"
#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

class WorldModel;
class OppModel;

// Skill name and skill parameter.
typedef std::pair<const std::string, boost::any> ActionPair;

// The block skill reads a float, so a number for "block" is held as one.
template <typename T> const ActionPair MAP(const std::string& name, T param)
{
    if constexpr (std::is_arithmetic<T>::value)
        if (name == ACTION_BLOCK) return ActionPair(name, boost::any(static_cast<float>(param)));
    return ActionPair(name, boost::any(param));
}

class Tactic : public zeitgeist::Leaf
{
public:
    Tactic();
    virtual ~Tactic();

    void OnLink() override;
    void OnUnlink() override;

    // Predicates.
    void GetOppGoal(VisionObject& goal1, VisionObject& goal2);
    bool ShouldShoot();
    bool ShouldShoot2();
    bool ShouldDribble(float dirAngle);
    bool ShouldAstar();

    // Ball actions.
    const ActionPair Dribble();
    const ActionPair Shoot(salt::Vector2f dir1, salt::Vector2f dir2);
    const ActionPair Pass();
    const ActionPair Assist();

    // Role tactics.
    const ActionPair GKTactic();
    const ActionPair CFTactic();
    const ActionPair CFinLEFT();
    const ActionPair CDMTactic();
    const ActionPair CBTactic();
    const ActionPair SB1Tactic();
    const ActionPair SB2Tactic();

    // Attack-mode tactics.
    const ActionPair AttackTactic();
    const ActionPair SubAttack();
    const ActionPair GoalKickTactic();

    boost::shared_ptr<WorldModel> mWM;
    boost::shared_ptr<OppModel> mOppModel;
    bool inleftflag;
    std::map<float, int> mInterceptPrior;
    salt::Vector2f FollowInPos;
};

DECLARE_CLASS(Tactic);

#endif
