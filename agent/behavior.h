// Decision node: the think step that turns one perception message into the
// command string, and the behaviours that choose the skill to run.
#ifndef AGENT_BEHAVIOR_H
#define AGENT_BEHAVIOR_H

#include "oppmodel.h"
#include "tactic.h"
#include "../framework/salt/vector.h"
#include "../framework/soccer/soccertypes.h"
#include "../framework/zeitgeist/class.h"
#include "../framework/zeitgeist/leaf.h"
#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>
#include <map>
#include <string>

class WorldModel;
class Action;

// Team message of the goalkeeper for ball position ball, team-mate position
// mate and rotation counter saycycle; empty when a position is not finite.
std::string FormatSayMessage(const salt::Vector3f& ball, const salt::Vector3f& mate, long saycycle);

// Beam message to (x, y) with body direction angle, written as given.
std::string FormatBeamMessage(float x, float y, float angle);

class Behavior : public zeitgeist::Leaf
{
public:
    enum EChallengeType
    {
        eDEBUG = 0,
        eVERSUS = 1,
        eWALK = 2,
        eKICK = 3,
        eNONE = 4,
    };

    typedef void (Behavior::*TBehaviorFunc)();
    typedef std::map<TPlayMode, TBehaviorFunc> TBehaviorMap;
    typedef const ActionPair (Tactic::*TTacticFunc)();

    // Tactic of a team role in normal play; none for a role without one.
    static TTacticFunc RoleTactic(RobotRole role);
    // Tactic by uniform number at the other team's kick-in in normal play.
    static TTacticFunc KickInTactic(int unum);
    // Attack-mode tactic of numbers 1 to 4; none for the others.
    static TTacticFunc AttackModeTactic(int unum);

    Behavior();
    virtual ~Behavior();

    void OnLink() override;
    void OnUnlink() override;

    // Command string for one perception message.
    virtual std::string Think(const std::string& msg);
    // Drives the running skill for one cycle.
    void ActionExecutor();

    std::string GetCmdMsg() const { return mCmdMsg; }
    void SetCmdMsg(const std::string& msg) { mCmdMsg = msg; }
    void SetActionType(std::string name) { mNewActionType = name; }
    void SetActionParam(boost::any p) { mParam = p; }
    void ResetAction();

    // Behaviours of the challenge types.
    void BehaviorDebug();
    void BehaviorVersusChallenge();
    void BehaviorWalkChallenge();
    void BehaviorKickChallenge();

    // Messages and formations.
    void InitAgent();
    void BehaviorSay();
    void Beam(const salt::Vector3f& pos, float angle);
    void AttackFormation();
    void AttackPrepare();

    // Play-mode handlers.
    void SetupBehaviorMap();
    void BehaviorBeforeKickOff();
    void BehaviorKickOffLeft();
    void BehaviorKickOffRight();
    void BehaviorPlayOn();
    void BehaviorKickInLeft();
    void BehaviorKickInRight();
    void BehaviorCornerKickLeft();
    void BehaviorCornerKickRight();
    void BehaviorGoalKickLeft();
    void BehaviorGoalKickRight();
    void BehaviorOffsideLeft();
    void BehaviorOffsideRight();
    void BehaviorGameOver();
    void BehaviorGoalLeft();
    void BehaviorGoalRight();
    void BehaviorFreeKickLeft();
    void BehaviorFreeKickRight();
    void BehaviorKickOff(TTeamIndex ti);
    void BehaviorGoal(TTeamIndex ti);
    void BehaviorKickIn(TTeamIndex ti);
    void GoalKickByMode(TTeamIndex ti);
    void BehaviorGoalKick(TTeamIndex ti);
    void BehaviorCornerKick(TTeamIndex ti);

    // Adopts the tactic's answer as the request; without a tactic writes
    // the wrong-number error line and keeps the request.
    void AdoptTactic(TTacticFunc tactic);
    // Requests the walk to a world target, facing the direction of attack,
    // with the direction error window errBnd.
    void RequestWalkTo(const salt::Vector2f& target, const salt::Vector2f& errBnd = salt::Vector2f(-4, 4));

    boost::shared_ptr<WorldModel> mWM;
    boost::shared_ptr<OppModel> mOppM;
    boost::shared_ptr<Action> mAction;
    boost::shared_ptr<Tactic> mTactic;
    TBehaviorMap mBehaviorMap;
    std::string mActionPath;
    std::string mActionType;
    std::string mNewActionType;
    std::string mCmdMsg;
    boost::any mParam;
    int mCycle;
    long saycycle;
    EChallengeType mChallengeType;
    bool mBeamFlag;
    int mAttackMode;
    // The running get-up was started by the fall check: until it reports
    // done it overrides the behaviour's request, which stays in
    // mNewActionType and is taken up afterwards.
    bool mFallGetUp;
};

DECLARE_CLASS(Behavior);

#endif
