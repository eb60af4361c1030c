/*
 * Tests which request each play-mode handler of the behaviour leaves, without running a full think
 * step for most cases. The Field fixture writes the world model directly: team side, field length,
 * torso pose, ball and team-mates. It then rebuilds the role table through the opponent model, so
 * Place must come before Set and before any handler call. Each check seeds a marker request, runs
 * one Behavior member and compares the skill name, command and parameter it leaves against one of
 * four references: the Tactic member for the same state, a walk to a world point, the formation
 * handlers' own answer, or the untouched marker. Errors counts the wrong-uniform-number lines
 * collected over the fixture's whole life, so the expected counts add up across a test.
 */
#include "tests/agent/behavior_testenv.h"
#include "tests/support/logcapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Pointer to a Tactic member that returns an ActionPair (skill name, parameter); a null value
// marks a role or number with no tactic.
typedef Behavior::TTacticFunc TTacticFunc;
// Pointer to a Behavior member with no arguments, the type stored in mBehaviorMap and called
// through Handler.
typedef void (Behavior::*THandler)();

// Matched verbatim, trailing newline included, so each match is one logged line.
const char* const kError = "ERROR: (Behaivor) Wrong uniform number!\n";

// The request a behaviour leaves: skill name, parameter and command string.
struct Request
{
    std::string name;
    // SameParam can only compare a WalkToParam, an int or a float held here; any other type fails
    // the comparison.
    boost::any param;
    std::string cmd;
};

::testing::AssertionResult SameParam(const boost::any& a, const boost::any& b)
{
    // Checked first because the reference any_cast of b below throws bad_any_cast when the stored
    // types differ.
    if (a.type() != b.type()) return ::testing::AssertionFailure() << "parameter types differ";
    // The pointer form of any_cast returns null on a type mismatch, so each branch tries one
    // candidate type in turn.
    if (const WalkToParam* p = boost::any_cast<WalkToParam>(&a))
    {
        const WalkToParam& q = boost::any_cast<const WalkToParam&>(b);
        // Floats are compared exactly, which holds only because both sides compute the same values
        // from the same world model state.
        if (p->TgtPnt == q.TgtPnt && p->DirAng == q.DirAng && p->DirVec == q.DirVec && p->type == q.type &&
            p->UseWorldInf == q.UseWorldInf && p->ErrBnd == q.ErrBnd)
            return ::testing::AssertionSuccess();
        // The failure message shows only the target and direction angle, even when a different
        // field is the one that differs.
        return ::testing::AssertionFailure() << "walk (" << p->TgtPnt.x() << ", " << p->TgtPnt.y() << ") dir "
                                             << p->DirAng << " vs (" << q.TgtPnt.x() << ", " << q.TgtPnt.y()
                                             << ") dir " << q.DirAng;
    }
    if (const int* i = boost::any_cast<int>(&a))
        return *i == boost::any_cast<int>(b) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
    if (const float* f = boost::any_cast<float>(&a))
        return *f == boost::any_cast<float>(b) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
    // This also covers two empty anys: their types match, but neither cast succeeds.
    return ::testing::AssertionFailure() << "unexpected parameter type";
}

::testing::AssertionResult SameRequest(const Request& a, const Request& b)
{
    // The name is compared before the command and the parameter, so the failure message names the
    // first difference found.
    if (a.name != b.name) return ::testing::AssertionFailure() << "skill " << a.name << " vs " << b.name;
    if (a.cmd != b.cmd) return ::testing::AssertionFailure() << "command " << a.cmd << " vs " << b.cmd;
    return SameParam(a.param, b.param);
}

// An agent placed on the field: torso at (-2, 1), turned by 30 degrees and
// the first flag seen at a made-up torso-frame spot (so that world and
// torso frame differ), a field
// of 21 m, and the team roles rebuilt from the given positions.
struct Field : BehaviorAgent
{
    // Starts with the left team, the ball at (1, 0) and no team-mates placed; most tests call
    // Place again with their own layout.
    Field() { Place(TI_LEFT, salt::Vector2f(1, 0), {}); }

    // mates: world positions of team-mates 1 to n, also used as their
    // torso-frame positions; the others stay unplaced.
    void Place(TTeamIndex team, const salt::Vector2f& ball, const std::vector<salt::Vector2f>& mates)
    {
        wm->mGameState.team_index = team;
        wm->mGameState.fieldlength = 21;
        salt::Matrix m = salt::Matrix::GetIdentity();
        // Only the translation is set; the rotation block stays identity, and the heading is given
        // separately through Rotation2D.
        m(0, 3) = -2;
        m(1, 3) = 1;
        wm->mRobotPartMatrixMap[PART_BODY] = m;
        wm->mVisionSenseMap[FLAG_1_L].localPos = salt::Vector3f(1.5f, 7, 0);
        wm->Rotation2D = salt::Vector2f(0.5f, 0.8660254f);
        // The ball rests at a height of 0.04 m; the goal-kick spot compared later uses 0.043.
        const salt::Vector3f b(ball.x(), ball.y(), 0.04f);
        wm->mVisionSenseMap[BALL].realPos = b;
        wm->mVisionSenseMap[BALL].localPos = b;
        // assign drops the whole ball history, so entries pushed in an earlier case cannot carry
        // over into the next one.
        wm->mBallPos.assign(1, b);
        // Slot i holds team-mate i + 1; slots beyond the given mates keep kPlayerFiller.
        wm->mTeammatePos.assign(9, kPlayerFiller);
        for (size_t i = 0; i < mates.size(); ++i)
            wm->mTeammatePos[i] = salt::Vector3f(mates[i].x(), mates[i].y(), 0.4f);
        wm->mTeammateLocalPos = wm->mTeammatePos;
        // Must run after all positions are written, because roles are derived from them.
        QuietRoles();
    }
    void QuietRoles()
    {
        std::ostringstream o;
        std::streambuf* old = std::cout.rdbuf(o.rdbuf());
        // The role-table trace goes to stdout, which is captured here and thrown away.
        opp->UpdateMateRole(0, NOROLE);
        std::cout.rdbuf(old);
    }
    void Set(int unum, TPlayMode pm, int attackMode = 0)
    {
        // Set changes no positions and rebuilds no roles, so the roles from the last Place or a
        // direct write to mRole stay in force.
        wm->mGameState.unum = unum;
        wm->mGameState.play_mode = pm;
        bh->mAttackMode = attackMode;
    }

    // Runs f on the behaviour after setting a marker request; what it leaves.
    template <class F>
    Request Run(F f)
    {
        // A name and parameter no handler produces, so Kept() can tell that a handler returned
        // without writing a request.
        bh->mNewActionType = "marker";
        bh->mParam = 7;
        // The command and beam flag are cleared so that leftovers from the previous call cannot
        // pass as this handler's output.
        bh->mCmdMsg.clear();
        bh->mBeamFlag = false;
        std::ostringstream o;  // role-table traces
        std::streambuf* old = std::cout.rdbuf(o.rdbuf());
        f();
        std::cout.rdbuf(old);
        return Request{bh->mNewActionType, bh->mParam, bh->mCmdMsg};
    }
    Request Handler(THandler h)
    {
        // The lambda captures h by reference; this is fine because Run calls it before Handler
        // returns.
        return Run([&] { (bh.get()->*h)(); });
    }
    // What the tactic itself answers in the same situation.
    Request Tactic(TTacticFunc t)
    {
        std::ostringstream o;
        std::streambuf* old = std::cout.rdbuf(o.rdbuf());
        // The tactic's answer never includes a command string, so the expected cmd is empty and a
        // handler that plays on must leave mCmdMsg empty too.
        const ActionPair p = (tactic.get()->*t)();
        std::cout.rdbuf(old);
        return Request{p.first, p.second, ""};
    }
    Request Walk(const salt::Vector2f& world)
    {
        // The facing is FlipView of zero, so it follows the team side the same way the world model
        // flips views.
        const float dir = wm->FlipView(0.0f);
        // The world target goes through the same world-to-local casts that the handler uses, so
        // the comparison is in the torso frame.
        return Request{"walkto",
                       WalkToParam(wm->CastPosInWorldToLocal(world), dir, wm->CastAngleInWorldToLocalVec(dir),
                                   WALK_TO_POINT, false, salt::Vector2f(-4, 4)),
                       ""};
    }
    // The formation references are taken from the behaviour's own handlers, so these tests check
    // routing rather than the formation spots themselves.
    Request Formation() { return Handler(&Behavior::AttackFormation); }
    Request Prepare() { return Handler(&Behavior::AttackPrepare); }
    // The marker seeded by Run, with an empty command: what a handler leaves when it writes
    // nothing.
    Request Kept() { return Request{"marker", 7, ""}; }
    int Errors()
    {
        // Flushing first ensures buffered error lines reach log before it is searched.
        app.GetLog()->flush();
        const std::string s = log.str();
        int n = 0;
        // Resuming at p + 1 finds each later occurrence. The log is never cleared, so the count
        // covers every call made so far on this fixture.
        for (size_t p = s.find(kError); p != std::string::npos; p = s.find(kError, p + 1)) ++n;
        return n;
    }
};

// Team-mates 1 to 9 such that number 2 is at the ball (CF), 7 nearest the
// own goal line (CDM) and 3, 4, 5 the side forwards, ordered 3, 4, 5 by
// their distance to the line y = 9 and 5, 4, 3 by that to y = -9.
std::vector<salt::Vector2f> Mates(const salt::Vector2f& ball)
{
    // Worked distances to the line y = 9: mate 3 at y = 8 is 1 m away, mate 4 at y = 3 is 6 m and
    // mate 5 at y = -6.5 is 15.5 m.
    return {{-9, 0}, ball + salt::Vector2f(-0.2f, 0), {0, 8}, {0, 3}, {0, -6.5f}, {-7, 2}, {-9.5f, 0},
            {-8.5f, -2.5f}, {-8.5f, 2.5f}};
}

// Number 5 as a side forward that is not among the first three of the role
// table: in play mode pm it walks to the centre spot.
void ExpectFourthSideForwardWalksToTheCentre(Field& a, const salt::Vector2f& ball, TPlayMode pm)
{
    a.Place(TI_LEFT, ball, Mates(ball));
    // The role table is written directly after Place has rebuilt it, giving four SF entries.
    const RobotRole roles[9] = {GK, SF, SF, SF, CDM, CB, SF, SB1, SB2};
    std::copy(roles, roles + 9, a.opp->mRole);
    a.Set(5, pm);
    // Guards the premise: number 5 must read as SF before the handler runs.
    ASSERT_EQ(SF, a.opp->GetMyRole());
    // The centre spot (0, 0) is passed in the world frame; Walk casts it to the torso frame.
    EXPECT_TRUE(SameRequest(a.Walk(salt::Vector2f(0, 0)), a.Handler(&Behavior::BehaviorVersusChallenge)));
}
} // namespace

TEST(PlayModeTable, EveryModeHasItsHandlerAndUnknownModesGetTheKickOffFormation)
{
    Field a;
    // Indexed by play-mode value 0 to 16, in the order the table must map them.
    const THandler expected[] = {
        &Behavior::BehaviorBeforeKickOff,   &Behavior::BehaviorKickOffLeft,    &Behavior::BehaviorKickOffRight,
        &Behavior::BehaviorPlayOn,          &Behavior::BehaviorKickInLeft,     &Behavior::BehaviorKickInRight,
        &Behavior::BehaviorCornerKickLeft,  &Behavior::BehaviorCornerKickRight, &Behavior::BehaviorGoalKickLeft,
        &Behavior::BehaviorGoalKickRight,   &Behavior::BehaviorOffsideLeft,    &Behavior::BehaviorOffsideRight,
        &Behavior::BehaviorGameOver,        &Behavior::BehaviorGoalLeft,       &Behavior::BehaviorGoalRight,
        &Behavior::BehaviorFreeKickLeft,    &Behavior::BehaviorFreeKickRight};
    ASSERT_EQ(17u, a.bh->mBehaviorMap.size());
    for (int pm = 0; pm < 17; ++pm)
    {
        // The count is checked before operator[] on the next line, so that lookup never inserts a
        // key.
        ASSERT_EQ(1u, a.bh->mBehaviorMap.count(static_cast<TPlayMode>(pm))) << pm;
        EXPECT_TRUE(a.bh->mBehaviorMap[static_cast<TPlayMode>(pm)] == expected[pm]) << pm;
    }

    // the world model's mode before the first game state, and values
    // outside the table (within what the enumeration can hold): the
    // formation, and the table does not grow
    for (int pm : {static_cast<int>(PM_NONE), 18, 31})
    {
        for (int unum : {0, 2})
        {
            // Uniform number 0 is included to show the fallback formation does not depend on a
            // valid number.
            a.Set(unum, static_cast<TPlayMode>(pm));
            const Request r = a.Handler(&Behavior::BehaviorVersusChallenge);
            EXPECT_TRUE(SameRequest(a.Formation(), r)) << pm;
            EXPECT_EQ("walkto", r.name);
            // A lookup that inserted a missing mode, as std::map::operator[] does, would grow the
            // table and fail this check.
            EXPECT_EQ(17u, a.bh->mBehaviorMap.size()) << pm;
        }
    }
}

TEST(PlayModeTable, ThinkStepBeforeTheFirstGameStateBeamsIntoTheFormation)
{
    BehaviorAgent a;
    // Runs the versus challenge path that does the play-mode dispatch.
    a.bh->mChallengeType = Behavior::eVERSUS;
    const std::string feet = "(FRP (n lf) (c 0 0 0) (f 0 0 50))(FRP (n rf) (c 0 0 0) (f 0 0 50))";
    // Time and foot-force messages only; with no GS part, the play mode stays at the world model's
    // initial value.
    a.bh->Think("(time (now 1))" + feet);
    ASSERT_EQ(PM_NONE, a.wm->mGameState.play_mode);
    // The second step is the one checked; the first only brings the world model up.
    const std::string r = a.bh->Think("(time (now 1.02))" + feet);
    EXPECT_EQ("walkto", a.bh->mActionType);
    EXPECT_EQ(a.walkto, a.bh->mAction);
    // The reply contains a joint command, so the formation walk produced motor output in the same
    // step.
    EXPECT_NE(std::string::npos, r.find("(lle1 ")) << r;
    EXPECT_EQ(17u, a.bh->mBehaviorMap.size());
}

// Which handler ends in play on, in a formation or keeps the request.
TEST(PlayModeHandlers, KickOffGoalAndNormalPlayModes)
{
    // The three outcomes a handler can have in the case table below.
    enum EDoes
    {
        PLAY_ON,
        FORMATION,
        PREPARE
    };
    struct Case
    {
        TPlayMode pm;
        TTeamIndex team;
        int attack;
        EDoes does;
    } cases[] = {
        {PM_BeforeKickOff, TI_LEFT, 0, FORMATION},   {PM_KickOff_Left, TI_LEFT, 0, PLAY_ON},
        {PM_KickOff_Left, TI_RIGHT, 0, FORMATION},   {PM_KickOff_Right, TI_RIGHT, 1, PLAY_ON},
        {PM_KickOff_Right, TI_LEFT, 1, FORMATION},   {PM_PlayOn, TI_RIGHT, 0, PLAY_ON},
        {PM_OFFSIDE_LEFT, TI_RIGHT, 0, PLAY_ON},     {PM_OFFSIDE_RIGHT, TI_LEFT, 1, PLAY_ON},
        {PM_GameOver, TI_LEFT, 0, PLAY_ON},          {PM_FREE_KICK_LEFT, TI_RIGHT, 0, PLAY_ON},
        {PM_FREE_KICK_RIGHT, TI_LEFT, 1, PLAY_ON},
        // goals: the other team's goal gives the prepare formation only in attack mode
        {PM_Goal_Left, TI_LEFT, 0, FORMATION},       {PM_Goal_Left, TI_LEFT, 1, FORMATION},
        {PM_Goal_Right, TI_LEFT, 0, FORMATION},      {PM_Goal_Right, TI_LEFT, 1, PREPARE},
        {PM_Goal_Left, TI_RIGHT, 0, FORMATION},      {PM_Goal_Left, TI_RIGHT, 1, PREPARE},
        {PM_Goal_Right, TI_RIGHT, 1, FORMATION},
    };
    Field a;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.pm << " team " << c.team << " attack " << c.attack);
        // Placed again on every case because the team side changes, and roles depend on it.
        a.Place(c.team, salt::Vector2f(1, 0), Mates(salt::Vector2f(1, 0)));
        // number 2: CF in normal play, an attacker in attack mode
        a.Set(2, c.pm, c.attack);
        const Request r = a.Handler(&Behavior::BehaviorVersusChallenge);
        switch (c.does)
        {
        case PLAY_ON:
            // Number 2 is CF in normal play, so it gets CFTactic; in attack mode it gets
            // AttackTactic.
            EXPECT_TRUE(SameRequest(a.Tactic(c.attack ? &Tactic::AttackTactic : &Tactic::CFTactic), r));
            break;
        case FORMATION: EXPECT_TRUE(SameRequest(a.Formation(), r)); break;
        case PREPARE: EXPECT_TRUE(SameRequest(a.Prepare(), r)); break;
        }
    }
    // Every case uses number 2, so no wrong-number line may appear.
    EXPECT_EQ(0, a.Errors());
}

TEST(PlayOn, NormalModeAdoptsTheTacticOfTheOwnRole)
{
    const struct
    {
        RobotRole role;
        TTacticFunc tactic;
    } table[] = {{GK, &Tactic::GKTactic},   {CF, &Tactic::CFTactic},   {SF, &Tactic::CFTactic},
                 {CDM, &Tactic::CDMTactic}, {CB, &Tactic::CBTactic},   {SB1, &Tactic::SB1Tactic},
                 {SB2, &Tactic::SB2Tactic}, {NOROLE, nullptr},         {WF, nullptr},
                 {CAM, nullptr}};
    for (const auto& c : table) EXPECT_TRUE(Behavior::RoleTactic(c.role) == c.tactic) << c.role;

    Field a;
    a.Place(TI_LEFT, salt::Vector2f(1, 0), Mates(salt::Vector2f(1, 0)));
    const struct
    {
        int unum;
        RobotRole role;
    } players[] = {{1, GK}, {2, CF}, {3, SF}, {4, SF}, {5, SF}, {6, CB}, {7, CDM}, {8, SB1}, {9, SB2}};
    for (const auto& p : players)
    {
        a.Set(p.unum, PM_PlayOn);
        const Request r = a.Handler(&Behavior::BehaviorPlayOn);
        ASSERT_EQ(p.role, a.opp->GetMyRole()) << p.unum;
        // The expected tactic is looked up through RoleTactic, so this checks that play on uses
        // the same mapping.
        EXPECT_TRUE(SameRequest(a.Tactic(Behavior::RoleTactic(p.role)), r)) << p.unum;
    }
    EXPECT_EQ(0, a.Errors());

    // an unknown uniform number has no role: error line, request kept
    a.Set(0, PM_PlayOn);
    // Uniform number 0 has no role, so the handler writes one error line and leaves the marker in
    // place.
    EXPECT_TRUE(SameRequest(a.Kept(), a.Handler(&Behavior::BehaviorPlayOn)));
    EXPECT_EQ(1, a.Errors());
}

TEST(PlayOn, AttackModeOnlyNumbersOneToFourPlay)
{
    Field a;
    a.Place(TI_LEFT, salt::Vector2f(1, 0), Mates(salt::Vector2f(1, 0)));
    for (int unum = 1; unum <= 4; ++unum)
    {
        a.Set(unum, PM_PlayOn, 1);
        EXPECT_TRUE(SameRequest(a.Tactic(&Tactic::AttackTactic), a.Handler(&Behavior::BehaviorPlayOn))) << unum;
    }
    EXPECT_EQ(0, a.Errors());

    // number 5 writes the error line every step and keeps its last request
    a.Set(5, PM_PlayOn, 1);
    // Each step adds one more error line, so the cumulative count equals the step number.
    for (int step = 1; step <= 2; ++step)
    {
        EXPECT_TRUE(SameRequest(a.Kept(), a.Handler(&Behavior::BehaviorVersusChallenge)));
        EXPECT_EQ(step, a.Errors());
    }
}

TEST(KickIn, OwnKickInPlaysOnOtherTeamsRoutesByNumber)
{
    // Indexed by uniform number 0 to 10. Numbers 0 and 10 have no tactic; numbers 2 to 4 all use
    // CFinLEFT.
    const TTacticFunc byNumber[] = {nullptr,           &Tactic::GKTactic,  &Tactic::CFinLEFT, &Tactic::CFinLEFT,
                                    &Tactic::CFinLEFT, &Tactic::CDMTactic, &Tactic::CBTactic, &Tactic::CBTactic,
                                    &Tactic::SB1Tactic, &Tactic::SB2Tactic, nullptr};
    for (int unum = 0; unum <= 10; ++unum) EXPECT_TRUE(Behavior::KickInTactic(unum) == byNumber[unum]) << unum;

    Field a;
    for (TTeamIndex team : {TI_LEFT, TI_RIGHT})
    {
        // The ball at (3, 7) lies near a side line, as it would for a kick-in.
        a.Place(team, salt::Vector2f(3, 7), Mates(salt::Vector2f(3, 7)));
        const THandler other = team == TI_LEFT ? &Behavior::BehaviorKickInRight : &Behavior::BehaviorKickInLeft;
        const THandler own = team == TI_LEFT ? &Behavior::BehaviorKickInLeft : &Behavior::BehaviorKickInRight;
        for (int unum = 1; unum <= 9; ++unum)
        {
            SCOPED_TRACE(testing::Message() << "team " << team << " unum " << unum);
            // On the other team's kick-in, the tactic depends on the uniform number rather than on
            // the role table.
            a.Set(unum, team == TI_LEFT ? PM_KickIn_Right : PM_KickIn_Left);
            EXPECT_TRUE(SameRequest(a.Tactic(byNumber[unum]), a.Handler(other)));
            // The other team's handler is called directly here, so in attack mode only numbers 1
            // to 4 play, and numbers 5 to 9 each log one error and keep the marker.
            a.Set(unum, PM_KickIn_Left, 1);
            const Request attack = a.Handler(other);
            if (unum <= 4) EXPECT_TRUE(SameRequest(a.Tactic(&Tactic::AttackTactic), attack));
            else EXPECT_TRUE(SameRequest(a.Kept(), attack));
            a.Set(unum, PM_KickIn_Left, 0);
            // In its own kick-in, the agent plays on with the tactic of its role.
            EXPECT_TRUE(SameRequest(a.Tactic(Behavior::RoleTactic(a.opp->GetMyRole())), a.Handler(own)));
        }
    }
    // Two team sides times numbers 5 to 9 in attack mode gives 10.
    EXPECT_EQ(2 * 5, a.Errors());  // numbers 5 to 9 in attack mode, on both sides
    a.Set(10, PM_KickIn_Right);
    EXPECT_TRUE(SameRequest(a.Kept(), a.Handler(&Behavior::BehaviorKickInRight)));
    // Number 10 has no kick-in tactic either, so it adds the eleventh error line.
    EXPECT_EQ(11, a.Errors());
}

TEST(GoalKick, OwnGoalKickResetsABallBeyondTheGoalLineToTheSpot)
{
    struct Case
    {
        TTeamIndex team;
        salt::Vector2f ball;
        bool reset;
        salt::Vector3f spot;
    } cases[] = {
        {TI_LEFT, {11, 0.5f}, true, {-9.5f, 0, 0.043f}},  {TI_LEFT, {-11, -2}, true, {-9.5f, 0, 0.043f}},
        {TI_LEFT, {10.4f, 0}, false, {}},                 {TI_RIGHT, {-11, 2}, true, {9.5f, 0, 0.043f}},
        {TI_RIGHT, {10.5f, 0}, false, {}},
    };
    Field a;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "team " << c.team << " ball " << c.ball.x());
        a.Place(c.team, c.ball, Mates(c.ball));
        // A second history entry is pushed so that a reset shows up as the history shrinking to
        // one entry.
        a.wm->mBallPos.push_back(salt::Vector3f(0, 0, 0));
        const std::vector<salt::Vector3f> before = a.wm->mBallPos;
        a.Set(2, c.team == TI_LEFT ? PM_GOAL_KICK_LEFT : PM_GOAL_KICK_RIGHT);
        const Request r = a.Handler(&Behavior::BehaviorVersusChallenge);
        if (c.reset)
        {
            ASSERT_EQ(1u, a.wm->mBallPos.size());
            EXPECT_EQ(c.spot, a.wm->mBallPos[0]);
        }
        else
        {
            EXPECT_EQ(before, a.wm->mBallPos);
        }
        // With or without a reset, the handler then plays on with the role's tactic.
        EXPECT_TRUE(SameRequest(a.Tactic(Behavior::RoleTactic(a.opp->GetMyRole())), r));
    }

    // an unknown field resets nothing
    a.Place(TI_LEFT, salt::Vector2f(11, 0), Mates(salt::Vector2f(11, 0)));
    // A negative field length disables the check, so even a ball at x = 11 keeps its place.
    a.wm->mGameState.fieldlength = -1;
    a.Set(2, PM_GOAL_KICK_LEFT);
    a.Handler(&Behavior::BehaviorVersusChallenge);
    EXPECT_EQ(salt::Vector3f(11, 0, 0.04f), a.wm->GetBallPos(0));
}

TEST(GoalKick, OtherTeamsGoalKickPlacesTheForwards)
{
    Field a;
    const salt::Vector2f ball(9, 0);
    struct Case
    {
        TTeamIndex team;
        int unum;
        bool playOn;
        // Targets are given for the left team and passed through FlipView for the right team.
        salt::Vector2f target;  // left-team coordinates
    } cases[] = {
        {TI_LEFT, 2, false, {8.5f, 0}},  // CF
        {TI_LEFT, 3, false, {7.5f, 3}},  // SF nearest the line y = 9
        {TI_LEFT, 4, false, {7.5f, 1}},  {TI_LEFT, 5, false, {7.5f, -3}},
        {TI_LEFT, 1, true, {}},          {TI_LEFT, 7, true, {}},
        {TI_LEFT, 9, true, {}},          {TI_RIGHT, 2, false, {8.5f, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "team " << c.team << " unum " << c.unum);
        // the right-hand team's world is the left-hand one mirrored
        const salt::Vector2f b = c.team == TI_LEFT ? ball : -ball;
        std::vector<salt::Vector2f> mates = Mates(ball);
        if (c.team == TI_RIGHT)
            for (salt::Vector2f& m : mates) m = -m;
        a.Place(c.team, b, mates);
        a.Set(c.unum, c.team == TI_LEFT ? PM_GOAL_KICK_RIGHT : PM_GOAL_KICK_LEFT);
        const Request r = a.Handler(&Behavior::BehaviorVersusChallenge);
        if (c.playOn)
            EXPECT_TRUE(SameRequest(a.Tactic(Behavior::RoleTactic(a.opp->GetMyRole())), r));
        else
            EXPECT_TRUE(SameRequest(a.Walk(a.wm->FlipView(c.target)), r));
        // The ball at |x| = 9 is inside the half length, so the other team's goal kick never moves
        // it.
        EXPECT_EQ(salt::Vector3f(b.x(), b.y(), 0.04f), a.wm->GetBallPos(0));  // no reset
    }

    // a side forward that is not among the first three of the role table
    // walks to the centre spot
    ExpectFourthSideForwardWalksToTheCentre(a, ball, PM_GOAL_KICK_RIGHT);
}

TEST(GoalKick, AttackModeForBothTeamsGoalKicks)
{
    Field a;
    a.Place(TI_LEFT, salt::Vector2f(-9, 1), Mates(salt::Vector2f(-9, 1)));
    for (TPlayMode pm : {PM_GOAL_KICK_LEFT, PM_GOAL_KICK_RIGHT})
    {
        for (int unum = 1; unum <= 9; ++unum)
        {
            SCOPED_TRACE(testing::Message() << "mode " << pm << " unum " << unum);
            a.Set(unum, pm, 1);
            const Request r = a.Handler(&Behavior::BehaviorVersusChallenge);
            // In attack mode, numbers 1 to 3 take the goal-kick tactic on either team's goal kick.
            if (unum <= 3)
                EXPECT_TRUE(SameRequest(a.Tactic(&Tactic::GoalKickTactic), r));
            else if (unum == 4)  // play on, and so the attack-mode tactic
                EXPECT_TRUE(SameRequest(a.Tactic(&Tactic::AttackTactic), r));
            else  // 5 and 6 through play on, 7 to 9 directly
                EXPECT_TRUE(SameRequest(a.Kept(), r));
        }
        // Numbers 5 to 9 each log one line per mode, so the count is 5 after the first mode and 10
        // after the second.
        EXPECT_EQ(pm == PM_GOAL_KICK_LEFT ? 5 : 10, a.Errors());
    }
}

TEST(CornerKick, SideForwardsTakeTheirSpotsInTheWorldFrame)
{
    Field a;
    struct Case
    {
        TTeamIndex team;
        TPlayMode pm;
        int unum;
        bool playOn;
        // Unlike the goal-kick targets, these are not flipped for the right team.
        salt::Vector2f target;  // world frame
    } cases[] = {
        // ball at (10, -6): SF ordered 5, 4, 3 by their distance to y = -9
        {TI_LEFT, PM_CORNER_KICK_LEFT, 5, true, {}},
        {TI_LEFT, PM_CORNER_KICK_LEFT, 4, false, {8.5f, -3}},
        {TI_LEFT, PM_CORNER_KICK_LEFT, 3, false, {8.5f, 0}},
        {TI_LEFT, PM_CORNER_KICK_LEFT, 2, true, {}},  // CF
        {TI_LEFT, PM_CORNER_KICK_LEFT, 7, true, {}},  // CDM
        {TI_LEFT, PM_CORNER_KICK_LEFT, 1, true, {}},
        // the other team's corner: every player plays on
        {TI_LEFT, PM_CORNER_KICK_RIGHT, 3, true, {}},
        {TI_LEFT, PM_CORNER_KICK_RIGHT, 4, true, {}},
        {TI_LEFT, PM_CORNER_KICK_RIGHT, 5, true, {}},
        // right-hand team: the same world targets, not mirrored
        {TI_RIGHT, PM_CORNER_KICK_RIGHT, 4, false, {8.5f, -3}},
        {TI_RIGHT, PM_CORNER_KICK_RIGHT, 3, false, {8.5f, 0}},
        {TI_RIGHT, PM_CORNER_KICK_LEFT, 4, true, {}},
    };
    const salt::Vector2f ball(10, -6);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "team " << c.team << " mode " << c.pm << " unum " << c.unum);
        std::vector<salt::Vector2f> mates = Mates(ball);
        // Moves the CDM next to the right team's own goal line, so the other numbers keep their
        // roles after mirroring.
        if (c.team == TI_RIGHT) mates[6] = salt::Vector2f(9.5f, 0);  // CDM nearest the own goal line
        a.Place(c.team, ball, mates);
        a.Set(c.unum, c.pm);
        const Request r = a.Handler(&Behavior::BehaviorVersusChallenge);
        if (c.playOn)
            EXPECT_TRUE(SameRequest(a.Tactic(Behavior::RoleTactic(a.opp->GetMyRole())), r));
        else
            EXPECT_TRUE(SameRequest(a.Walk(c.target), r));
    }

    // the ball at (-10, 6): sx = -1, sy = 1; SF ordered 3, 4, 5 by y = 9
    const salt::Vector2f other(-10, 6);
    std::vector<salt::Vector2f> mates = Mates(other);
    // As above, mate 7 is moved so that it stays nearest its own goal line and keeps the CDM role
    // with the ball on the other side.
    mates[6] = salt::Vector2f(-10, -5);
    a.Place(TI_LEFT, other, mates);
    // With the ball at (-10, 6), the targets change sign in both x and y compared with the (10,
    // -6) cases: number 4 goes to (-8.5, 3) and number 5 to (-8.5, 0).
    for (const auto& c : {std::make_pair(4, salt::Vector2f(-8.5f, 3)), std::make_pair(5, salt::Vector2f(-8.5f, 0))})
    {
        a.Set(c.first, PM_CORNER_KICK_LEFT);
        EXPECT_TRUE(SameRequest(a.Walk(c.second), a.Handler(&Behavior::BehaviorVersusChallenge))) << c.first;
    }

    // a side forward beyond the first three walks to (0, 0)
    ExpectFourthSideForwardWalksToTheCentre(a, ball, PM_CORNER_KICK_LEFT);
}

TEST(DebugChallenge, IdleUpToTheWaitingCycleThenTheCentreForward)
{
    Field a;
    a.Place(TI_LEFT, salt::Vector2f(1, 0), Mates(salt::Vector2f(1, 0)));
    a.Set(2, PM_PlayOn);
    // Cycles up to and including 20 leave the marker untouched, negative values included.
    for (long long cycle : {-1LL, 0LL, 20LL})
    {
        a.wm->CurrentCycle = cycle;
        EXPECT_TRUE(SameRequest(a.Kept(), a.Handler(&Behavior::BehaviorDebug))) << cycle;
    }
    // From cycle 21 onwards, number 2 gets the centre-forward tactic.
    for (long long cycle : {21LL, 500LL})
    {
        a.wm->CurrentCycle = cycle;
        EXPECT_TRUE(SameRequest(a.Tactic(&Tactic::CFTactic), a.Handler(&Behavior::BehaviorDebug))) << cycle;
    }
    EXPECT_EQ(0, a.Errors());
}
