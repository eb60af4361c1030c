/*
 * Tests the attack-phase tactics of Tactic (AttackTactic, SubAttack and GoalKickTactic) against
 * the lower-level pieces they are expected to pick. Each case builds a fresh TacticEnv, places the
 * player, team-mates, opponents and ball, runs the tactic and compares its ActionPair with a pair
 * built by hand: the attacker's ball action (shoot, dribble or pass), SubAttack, or a support Walk
 * to a world point. Because every scene is rebuilt per case, no tactic state carries from one case
 * to the next. Most scenes are also run for both team sides, so both mirrorings of the field are
 * checked.
 */
#include "tactic_pairutil.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{

// Looping over both sides checks that the mirroring of coordinates for the right-hand team gives
// the same decisions.
const TTeamIndex kSides[] = {TI_LEFT, TI_RIGHT};
// Written into team-mate positions to make them unplaceable; the tests then check that no
// non-finite value reaches mInterceptPrior or the returned pair.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Support walk to the world point p facing world heading h.
ActionPair Support(TacticEnv& e, const Vector2f& p, float h)
{
    // The target goes through ToLocal, and the heading is passed both as a world angle and as a
    // local direction vector, so the caller can state support spots in world coordinates.
    return Walk(e.ToLocal(p), h, e.wm->CastAngleInWorldToLocalVec(h), 1);
}

// The attacker's answer asked from the ball actions directly.
ActionPair AttackExpect(Tactic& t)
{
    // Fixes the precedence the attacker is expected to follow: the second shoot test first, then
    // the dribble test, and Pass only when both fail.
    return Quiet([&] {
        if (t.ShouldShoot2()) return t.Shoot(Vector2f(0, 0), Vector2f(0, 0));
        if (t.ShouldDribble(0)) return t.Dribble();
        return t.Pass();
    });
}

// ---------------------------------------------------------------- interception

TEST(TacticAttack, NearestToTheStopPositionAttacksOthersSupport)
{
    // mate2 and mate3 are the positions of numbers 2 and 3, and attacker2/attacker3 say which of
    // them is expected to go for the ball.
    struct Case
    {
        const char* name;
        Vector2f mate2, mate3;
        bool nanMate1;
        bool attacker2, attacker3; // who attacks
    };
    // ball stops at (1, 0); team-mate 1 stays at (-10, 0)
    const std::vector<Case> cases = {
        {"3 nearest", {3, 0}, {1.5f, 0}, false, false, true},
        {"2 nearest", {1.2f, 0}, {1.5f, 0}, false, true, false},
        {"equal distances: the later number", {1, 0.5f}, {1, -0.5f}, false, false, true},
        {"team-mate 1 unplaceable (NaN)", {3, 0}, {1.5f, 0}, true, false, true},
    };
    // Each case is played once as number 2 and once as number 3, with the other number placed as a
    // team-mate. For "2 nearest", 2 at (1.2, 0) is 0.2 m from the stop and 3 at (1.5, 0) is 0.5 m
    // away, so 2 attacks and 3 supports; in the tie both are 0.5 m away and number 3 is expected
    // to win.
    for (TTeamIndex side : kSides)
        for (const Case& c : cases)
            for (int unum : {2, 3})
            {
                TacticEnv e(side);
                // Index 0 is team-mate 1, which is otherwise left at (-10, 0).
                if (c.nanMate1) e.wm->mTeammatePos[0] = Vector3f(kNaN, kNaN, kNaN);
                e.SetMe(unum, unum == 2 ? c.mate2 : c.mate3);
                e.SetMate(unum == 2 ? 3 : 2, unum == 2 ? c.mate3.x() : c.mate2.x(),
                          unum == 2 ? c.mate3.y() : c.mate2.y());
                e.SetBall(1, 0);
                const ActionPair p = Quiet([&] { return e.tactic->AttackTactic(); });
                const bool attacks = unum == 2 ? c.attacker2 : c.attacker3;
                // A player that does not attack is expected to give exactly what SubAttack gives.
                const ActionPair want =
                    attacks ? AttackExpect(*e.tactic) : Quiet([&] { return e.tactic->SubAttack(); });
                EXPECT_TRUE(SamePair(p, want)) << c.name << ", number " << unum << " " << SideName(side);
                // Every key in mInterceptPrior must be finite, so a NaN team-mate must not add an
                // entry.
                for (const auto& kv : e.tactic->mInterceptPrior) EXPECT_TRUE(std::isfinite(kv.first)) << c.name;
            }
}

TEST(TacticAttack, AttackerShootsDribblesOrPasses)
{
    enum Choice
    {
        SHOOT,
        DRIBBLE,
        PASS
    };
    struct Case
    {
        const char* name;
        bool mateAhead, oppOnLane;
        Choice expected;
    };
    const std::vector<Case> cases = {
        {"a team-mate farther up", true, false, SHOOT},
        {"free lane", false, false, DRIBBLE},
        {"an opponent on the lane", false, true, PASS},
    };
    for (TTeamIndex side : kSides)
        for (const Case& c : cases)
        {
            TacticEnv e(side);
            e.SetMe(3, Vector2f(0.7f, 0));
            // Team-mate 2 at x = 3 is ahead of the ball at x = 1, which lets the second shoot test
            // pass; at x = -3 it is behind and the test fails.
            e.SetMate(2, c.mateAhead ? 3 : -3, 2);
            // An opponent at (2.2, 0.1) lies just ahead of the ball, so the dribble test fails and
            // a pass remains.
            if (c.oppOnLane) e.SetOpp(1, 2.2f, 0.1f);
            e.SetBall(1, 0);
            const ActionPair p = Quiet([&] { return e.tactic->AttackTactic(); });
            Tactic& t = *e.tactic;
            // The predicates are asserted before AttackTactic is compared, so a failure points at
            // the scene rather than at the tactic's choice.
            ASSERT_EQ(c.expected == SHOOT, t.ShouldShoot2()) << c.name;
            ASSERT_EQ(c.expected != PASS, t.ShouldShoot2() || t.ShouldDribble(0)) << c.name;
            const ActionPair want = Quiet([&] {
                return c.expected == SHOOT     ? t.Shoot(Vector2f(0, 0), Vector2f(0, 0))
                       : c.expected == DRIBBLE ? t.Dribble()
                                               : t.Pass();
            });
            EXPECT_TRUE(SamePair(p, want)) << c.name << " " << SideName(side);
        }
}

// With all nine team-mate entries NaN, no distance can be computed. AttackTactic must then leave
// mInterceptPrior empty, fall back to SubAttack and still return finite values.
TEST(TacticAttack, NoFiniteDistanceSupports)
{
    TacticEnv e(TI_LEFT);
    e.SetMe(2, Vector2f(0, 0));
    e.SetBall(1, 0);
    for (int i = 0; i < 9; ++i) e.wm->mTeammatePos[i] = Vector3f(kNaN, kNaN, kNaN);
    const ActionPair p = Quiet([&] { return e.tactic->AttackTactic(); });
    EXPECT_TRUE(e.tactic->mInterceptPrior.empty());
    EXPECT_TRUE(SamePair(p, Quiet([&] { return e.tactic->SubAttack(); })));
    EXPECT_TRUE(FinitePair(p));
}

// ---------------------------------------------------------------- support spots

TEST(TacticSubAttack, SpotsBesideTheBall)
{
    struct Case
    {
        const char* name;
        TTeamIndex side;
        Vector2f stop, me; // world frame
        Vector2f expected;
        float heading;
    };
    // The stop is at (2, 0) and the spots lie 0.4 m behind it and 0.8 m to each side, so the
    // left-hand team gets A = (1.6, 0.8) and B = (1.6, -0.8). A player at (0, 0) is equally far
    // from both and is expected at B. With the stop at y 3, A is expected at 3.7 rather than 3.8,
    // while B stays at 2.2. For the right-hand team the spots sit at x 2.4, facing 180.
    const std::vector<Case> cases = {
        {"centre, nearer A", TI_LEFT, {2, 0}, {0, 1}, {1.6f, 0.8f}, 0},
        {"centre, nearer B", TI_LEFT, {2, 0}, {0, -1}, {1.6f, -0.8f}, 0},
        {"tie takes B", TI_LEFT, {2, 0}, {0, 0}, {1.6f, -0.8f}, 0},
        {"high ball: A at 3.7", TI_LEFT, {2, 3}, {0, 5}, {1.6f, 3.7f}, 0},
        {"high ball: B below", TI_LEFT, {2, 3}, {0, 1}, {1.6f, 2.2f}, 0},
        {"low ball: A still at 3.7", TI_LEFT, {2, -5}, {1.6f, 3}, {1.6f, 3.7f}, 0},
        {"low ball: B at -3.7", TI_LEFT, {2, -5}, {1.6f, -3}, {1.6f, -3.7f}, 0},
        {"right-hand team", TI_RIGHT, {2, 0}, {4, 1}, {2.4f, 0.8f}, 180},
        {"right-hand team, tie", TI_RIGHT, {2, 0}, {4, 0}, {2.4f, -0.8f}, 180},
    };
    for (const Case& c : cases)
    {
        TacticEnv e(c.side);
        // Passing c.me and c.stop through W lets the cases be written in world coordinates for
        // either side.
        e.SetMe(4, e.W(c.me)); // W is its own inverse: world points in
        e.SetBall(e.W(c.stop).x(), e.W(c.stop).y());
        const ActionPair p = Quiet([&] { return e.tactic->SubAttack(); });
        // A tolerance of 1e-4 absorbs float rounding in the frame conversions.
        EXPECT_TRUE(SamePair(p, Support(e, c.expected, c.heading), 1e-4f)) << c.name;
    }
}

TEST(TacticSubAttack, SecondAndThirdTakeDifferentSpots)
{
    // world frame, stop at (2, 0), left-hand team: A = (1.6, 0.8), B = (1.6,
    // -0.8), both nearer A; the right-hand team plays the scene mirrored
    // about x = 2, where its spots lie
    for (TTeamIndex side : kSides)
        for (int unum : {2, 3})
        {
            // Mirrors world points about x = 2 for the right-hand team, so one set of numbers
            // serves both sides.
            auto at = [&](float x, float y) { return side == TI_RIGHT ? Vector2f(4 - x, y) : Vector2f(x, y); };
            const Vector2f second = at(3.5f, 1), third = at(1.6f, 2.4f);
            TacticEnv e(side);
            // Placing number 1 at (2.5, 0), 0.5 m from the stop, makes it the first player. SetMe
            // is then called again with the number under test.
            e.SetMe(1, e.W(at(2.5f, 0))); // number 1 is first
            e.SetMe(unum, e.W(unum == 2 ? second : third));
            const Vector2f other = e.W(unum == 2 ? third : second);
            e.SetMate(unum == 2 ? 3 : 2, other.x(), other.y());
            e.SetBall(e.W(2, 0).x(), e.W(2, 0).y());
            // Second at (3.5, 1) is 1.91 m from A and 2.62 m from B; third at (1.6, 2.4) is 1.6 m
            // from A and 3.2 m from B. Both are nearer A, yet third is expected at A (y 0.8) and
            // second at B (y -0.8).
            const Vector2f want = at(1.6f, unum == 2 ? -0.8f : 0.8f);
            const float h = side == TI_RIGHT ? 180 : 0;
            EXPECT_TRUE(SamePair(Quiet([&] { return e.tactic->SubAttack(); }), Support(e, want, h), 1e-4f))
                << unum << " " << SideName(side);
        }
}

// ---------------------------------------------------------------- goal kicks

TEST(TacticGoalKick, Rows)
{
    // The expected first-row x values are the floats one step above 6.1 and 3.5.
    const float p1Own = std::nextafter(6.1f, 7.0f);
    const float p1Their = std::nextafter(3.5f, 4.0f);
    struct Case
    {
        const char* name;
        TPlayMode mode;
        TTeamIndex side;
        Vector2f ball, p1, p2, n; // world frame
        float heading;
        bool own;
    };
    // Own goal kicks expect number 1 to run AttackTactic. Opponent kicks expect number 1 at n, 3.7
    // m from the centre on its own half. TI_NONE cases check that the kicking side is still told
    // apart when the team side is unknown.
    const std::vector<Case> cases = {
        {"ours from the left", PM_GOAL_KICK_LEFT, TI_LEFT, {-9, 0}, {-p1Own, 2}, {-4.6f, -2}, {}, 0, true},
        {"ours from the left, side unknown", PM_GOAL_KICK_LEFT, TI_NONE, {-9, 0}, {-p1Own, 2}, {-4.6f, -2}, {}, 0,
         true},
        {"ours from the right", PM_GOAL_KICK_RIGHT, TI_RIGHT, {9, 0}, {p1Own, 2}, {4.6f, -2}, {}, 180, true},
        {"theirs from the left", PM_GOAL_KICK_LEFT, TI_RIGHT, {-9, 0}, {-p1Their, 2}, {-4.6f, -2}, {-3.7f, 0}, 180,
         false},
        {"theirs from the right", PM_GOAL_KICK_RIGHT, TI_LEFT, {9, 0}, {p1Their, 2}, {4.6f, -2}, {3.7f, 0}, 0, false},
        {"theirs from the right, side unknown", PM_GOAL_KICK_RIGHT, TI_NONE, {9, 0}, {p1Their, 2}, {4.6f, -2},
         {3.7f, 0}, 0, false},
    };
    struct Layout
    {
        const char* name;
        Vector2f above, below; // numbers 2 and 3: 1 m above and below P1
        bool tie;
    };
    for (const Case& c : cases)
    {
        // dx points from the ball toward midfield, so the keeper stands 0.5 m in front of the
        // ball.
        const float dx = c.ball.x() > 0 ? -0.5f : 0.5f;
        // 2 nearer the ball and 0.5 m from P1; 3 farther up and 2 m from P1;
        // then both exactly 1 m from P1
        const std::vector<Layout> layouts = {
            {"2 nearer P1", {c.p1.x(), c.p1.y() + 0.5f}, {c.p1.x() + dx * 4, c.p1.y()}, false},
            {"equal distances to P1", {c.p1.x(), c.p1.y() + 1}, {c.p1.x(), c.p1.y() - 1}, true},
        };
        // Layout 1 puts number 2 0.5 m from P1 and number 3 2 m from P1 (four times dx along x),
        // so 2 takes P1 and 3 takes P2.
        for (const Layout& l : layouts)
            for (int unum : {1, 2, 3})
            {
                // An unknown side is built as a left-hand scene; team_index is then overwritten
                // with c.side so that the tactic sees TI_NONE.
                TacticEnv e(c.side == TI_RIGHT ? TI_RIGHT : TI_LEFT);
                const Vector2f keeper(c.ball.x() + dx, c.ball.y());
                const Vector2f mine = unum == 1 ? keeper : unum == 2 ? l.above : l.below;
                e.SetMate(1, e.W(keeper).x(), e.W(keeper).y());
                e.SetMate(2, e.W(l.above).x(), e.W(l.above).y());
                e.SetMate(3, e.W(l.below).x(), e.W(l.below).y());
                e.SetMe(unum, e.W(mine));
                e.SetBall(e.W(c.ball).x(), e.W(c.ball).y());
                e.wm->mGameState.team_index = c.side;
                e.wm->mGameState.play_mode = c.mode;

                const ActionPair p = Quiet([&] { return e.tactic->GoalKickTactic(); });
                // In the tie layout both numbers 2 and 3 are expected at P1; otherwise number 3
                // goes to P2.
                const ActionPair want = unum == 1 ? (c.own ? Quiet([&] { return e.tactic->AttackTactic(); })
                                                           : Support(e, c.n, c.heading))
                                        : Support(e, !l.tie && unum == 3 ? c.p2 : c.p1, c.heading);
                EXPECT_TRUE(SamePair(p, want, 1e-4f)) << c.name << ", " << l.name << ", number " << unum;
            }
    }
}

TEST(TacticGoalKick, FirstRowFindsItselfWithin5cmOthersExactly)
{
    struct Case
    {
        TPlayMode mode;
        TTeamIndex side;
        bool own;
        bool within; // the 0.05 m test
    };
    const std::vector<Case> cases = {
        {PM_GOAL_KICK_LEFT, TI_LEFT, true, true},
        {PM_GOAL_KICK_RIGHT, TI_RIGHT, true, false},
        {PM_GOAL_KICK_RIGHT, TI_LEFT, false, false},
    };
    for (const Case& c : cases)
    {
        TacticEnv e(c.side);
        const float x = c.mode == PM_GOAL_KICK_RIGHT ? 9 : -9;
        const Vector2f me(x > 0 ? 8.5f : -8.5f, 0);
        e.SetMate(2, 0, 5);
        e.SetMate(3, 0, -5);
        e.SetMe(1, e.W(me));
        e.SetBall(e.W(x, 0).x(), e.W(x, 0).y());
        // the torso 1 cm from the own team-mate entry
        e.wm->mRobotPartMatrixMap[PART_BODY].SetPos(Vector3f(me.x(), 0.01f, 0.35f));
        e.wm->mGameState.play_mode = c.mode;
        const ActionPair p = Quiet([&] { return e.tactic->GoalKickTactic(); });
        const ActionPair asFirst =
            c.own ? Quiet([&] { return e.tactic->AttackTactic(); }) : Support(e, Vector2f(3.7f, 0), 0);
        // EXPECT_EQ checks both directions: a match where one is expected and a mismatch where
        // none is.
        EXPECT_EQ(c.within, SamePair(p, asFirst, 1e-4f)) << c.mode << " " << SideName(c.side);
        EXPECT_TRUE(FinitePair(p));
    }
}

} // namespace
