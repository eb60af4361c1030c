/*
 * Tests the role tactics of Tactic: keeper, forwards, kick-in follower, defensive midfielder,
 * centre backs and side backs, plus a sweep of degenerate scenes over every role. Each case builds
 * a fresh TacticEnv for one side, places players, opponents and ball in left-team coordinates,
 * calls the role method and compares its ActionPair with a pair built from the pieces that role is
 * expected to use. These pieces are hero pairs from ShouldShoot2, Shoot and Dribble with a
 * shooting sector from the opponent model, Walk pairs to block, defend, mark or home points, and
 * Assist. Predicates a case depends on are asserted first, so a failure in building the scene is
 * told apart from a wrong tactic choice.
 */
#include "tactic_pairutil.h"
#include "utils/geometry.h"

#include <cmath>
#include <vector>

namespace
{

// Every role test runs for both sides to cover the mirrored coordinates.
const TTeamIndex kSides[] = {TI_LEFT, TI_RIGHT};

// What a hero answers with the sector d1, d2: shoot when the second shoot
// test passes, else dribble (the ball actions asked directly).
ActionPair HeroExpect(Tactic& t, const Vector2f& d1, const Vector2f& d2)
{
    // The shoot or dribble choice is made with the same ShouldShoot2 call the tactic uses, so the
    // expectation follows whatever that test decides for the scene.
    return Quiet([&] { return t.ShouldShoot2() ? t.Shoot(d1, d2) : t.Dribble(); });
}

ActionPair DefenceShootHeroExpect(TacticEnv& e)
{
    Vector2f d1, d2;
    // GetDefenceShootDir writes the clearing sector into d1 and d2.
    e.om->GetDefenceShootDir(d1, d2);
    return HeroExpect(*e.tactic, d1, d2);
}

// The opponent goal mouth from the ball, narrowed to its widest free gap.
ActionPair BestShootHeroExpect(TacticEnv& e)
{
    const bool right = e.side == TI_RIGHT;
    const Vector3f ball = e.wm->GetVisionObjectLocalPos(BALL);
    // d1 and d2 run from the ball to the two posts of the opponent goal; which post objects are
    // used depends on the side.
    Vector2f d1 = MakeVector2f(e.wm->GetVisionObjectLocalPos(right ? GOAL_2_L : GOAL_1_R)) - MakeVector2f(ball);
    Vector2f d2 = MakeVector2f(e.wm->GetVisionObjectLocalPos(right ? GOAL_1_L : GOAL_2_R)) - MakeVector2f(ball);
    // The two directions are put into clockwise order before GetBestShootAngles narrows them in
    // place to the widest free gap.
    TurnToClockWise(d1, d2);
    e.om->GetBestShootAngles(d1, d2);
    return HeroExpect(*e.tactic, d1, d2);
}

// Used as the facing direction when a walk should face the ball.
Vector2f BallLocal(TacticEnv& e) { return MakeVector2f(e.wm->GetVisionObjectLocalPos(BALL)); }

// Marks team-mate n as seen standing (the world model takes unseen ones
// for fallen).
void SeeStanding(TacticEnv& e, int n)
{
    // The vision entries of team-mate n are taken as a block starting at 5n+4. The first and
    // fourth are marked as seen, and the first gets a local height of 0.5 m.
    const int head = 5 * n + 4;
    e.wm->vo_loc_num[head] = 1;
    e.wm->vo_loc_num[head + 3] = 1;
    e.wm->mVisionSenseMap[static_cast<VisionObject>(head)].localPos = Vector3f(0, 1, 0.5f);
}

// ---------------------------------------------------------------- keeper

TEST(TacticKeeper, BlocksOnlyOutsideTheInnerRegionWithAFloat)
{
    struct Case
    {
        const char* name;
        Vector2f ball;  // left-team coordinates
        Vector2f vel;   // torso frame
        float expected; // 0: no block
    };
    // keeper at (-10, 0); the ball runs at the goal mouth
    const std::vector<Case> cases = {
        {"passing on my left side", {-7, 0.5f}, {0.2f, -1.5f}, 1.0f},
        {"passing on my right side", {-7, -0.5f}, {-0.2f, -1.5f}, -1.0f},
        {"inside the 1.5 m region", {-9.6f, 0.3f}, {0.1f, -1.5f}, 0},
    };
    // The keeper is at (-10, 0). A ball at (-7, 0.5) moving (0.2, -1.5) passes on the keeper's
    // left and gives 1.0; the mirror case gives -1.0. A ball at (-9.6, 0.3) is 0.5 m from the
    // keeper, inside the 1.5 m region, and gives no block.
    for (TTeamIndex side : kSides)
        for (const Case& c : cases)
        {
            TacticEnv e(side);
            // Team-mate 2 at (-9.6, 0.6) is 0.3 m from an inner-region ball, nearer than the
            // keeper, so the keeper is not the one to play it.
            e.SetMate(2, -9.6f, 0.6f); // nearer the ball: no hero in the inner region
            e.SetBall(c.ball.x(), c.ball.y());
            e.wm->mBallLocalVel = Vector3f(c.vel.x(), c.vel.y(), 0);
            bool left = false;
            // ShouldIBlock is asserted true in every case, so the inner-region case shows GKTactic
            // walking to the block point despite it.
            ASSERT_TRUE(e.om->ShouldIBlock(left)) << c.name;
            const ActionPair p = Quiet([&] { return e.tactic->GKTactic(); });
            if (c.expected == 0)
            {
                const Vector2f blockPos = Quiet([&] { return e.om->GetBlockPos(); });
                EXPECT_TRUE(SamePair(p, Walk(blockPos, 0, BallLocal(e), 4))) << c.name << " " << SideName(side);
                continue;
            }
            ASSERT_EQ(p.first, ACTION_BLOCK) << c.name;
            // The pointer form of any_cast gives nullptr instead of throwing when the payload is
            // not a float.
            const float* f = boost::any_cast<float>(&p.second);
            ASSERT_NE(f, nullptr) << c.name << ": the block skill takes a float";
            EXPECT_EQ(*f, c.expected) << c.name << " " << SideName(side);
        }
}

TEST(TacticKeeper, ClearsFromTheGoalAreaWhenNearestElseGuardsTheMouth)
{
    for (TTeamIndex side : kSides)
    {
        TacticEnv e(side);
        // The ball is 0.5 m from the keeper and no team-mate is placed, so the keeper is nearest
        // and clears with the best-shot sector.
        e.SetBall(-9.6f, 0.3f); // inside 2.5 m, at rest
        // no team-mate nearer: the keeper clears it
        EXPECT_TRUE(SamePair(Quiet([&] { return e.tactic->GKTactic(); }), BestShootHeroExpect(e))) << SideName(side);
        // a team-mate farther up the field: the second shoot test can pass
        e.SetMate(3, 2, 0);
        EXPECT_TRUE(SamePair(Quiet([&] { return e.tactic->GKTactic(); }), BestShootHeroExpect(e))) << SideName(side);

        // Team-mate 2 is now 0.3 m from the ball against the keeper's 0.5 m, so the keeper falls
        // back to the block point.
        e.SetMate(2, -9.6f, 0.6f);
        const Vector2f blockPos = Quiet([&] { return e.om->GetBlockPos(); });
        EXPECT_TRUE(SamePair(Quiet([&] { return e.tactic->GKTactic(); }), Walk(blockPos, 0, BallLocal(e), 4)))
            << SideName(side);
    }
}

// ---------------------------------------------------------------- forwards

TEST(TacticForward, NotAtTheBallFallsBackOrAssists)
{
    struct Case
    {
        int unum;
        Vector2f ball;
        bool spot;
        Vector2f expected; // left-team coordinates
    };
    // Team-mate 5 sits 0.2 m below the ball, so the player under test is not at the ball. With the
    // ball at x -8, numbers 2 and 3 are expected at (-4.5, 2.5) and (-4.5, -2.5) and number 4
    // assists. With the ball at x -3 even number 2 assists.
    const std::vector<Case> cases = {
        {2, {-8, 0.5f}, true, {-4.5f, 2.5f}},
        {3, {-8, 0.5f}, true, {-4.5f, -2.5f}},
        {4, {-8, 0.5f}, false, {}},
        {2, {-3, 0.5f}, false, {}}, // outside the 4.5 m region
    };
    for (TTeamIndex side : kSides)
        for (const Case& c : cases)
        {
            TacticEnv e(side);
            e.SetMe(c.unum, Vector2f(-6, 0));
            e.SetMate(5, c.ball.x(), c.ball.y() - 0.2f);
            e.SetBall(c.ball.x(), c.ball.y());
            const ActionPair p = Quiet([&] { return e.tactic->CFTactic(); });
            if (c.spot)
            {
                // the heading is world 0 on both sides
                const Vector2f dir = side == TI_RIGHT ? Vector2f(0, -1) : Vector2f(0, 1);
                EXPECT_TRUE(SamePair(p, Walk(e.ToLocal(e.W(c.expected)), 0, dir, 4), 1e-4f))
                    << c.unum << " " << SideName(side);
            }
            else
                EXPECT_TRUE(SamePair(p, Quiet([&] { return e.tactic->Assist(); }))) << c.unum << " " << SideName(side);
        }
}

TEST(TacticForward, AtTheBall)
{
    for (TTeamIndex side : kSides)
    {
        TacticEnv e(side);
        // inside the 4.5 m region: cleared toward a receiver or up the field
        e.SetMe(2, Vector2f(-8.3f, 0.5f));
        e.SetBall(-8, 0.5f);
        // The first scene expects the defence sector for clearing; the second expects a plain
        // Shoot with zero vectors once ShouldShoot passes; the third expects Dribble.
        EXPECT_TRUE(SamePair(Quiet([&] { return e.tactic->CFTactic(); }), DefenceShootHeroExpect(e))) << SideName(side);

        // near the opponent goal with a shot: the goal mouth
        e.SetMe(2, Vector2f(7, 0.5f));
        e.SetBall(7.3f, 0.5f);
        EXPECT_TRUE(e.tactic->ShouldShoot());
        EXPECT_TRUE(SamePair(Quiet([&] { return e.tactic->CFTactic(); }),
                             Quiet([&] { return e.tactic->Shoot(Vector2f(0, 0), Vector2f(0, 0)); })))
            << SideName(side);

        // midfield: dribble
        e.SetMe(2, Vector2f(-0.3f, 0));
        e.SetBall(0, 0);
        EXPECT_TRUE(SamePair(Quiet([&] { return e.tactic->CFTactic(); }), Quiet([&] { return e.tactic->Dribble(); })))
            << SideName(side);
    }
}

TEST(TacticForward, OpponentKickInFollowPoint)
{
    for (TTeamIndex side : kSides)
    {
        TacticEnv e(side);
        // The opponent's kick-in is PM_KickIn_Right for the left-hand team and PM_KickIn_Left for
        // the right-hand one.
        e.wm->mGameState.play_mode = side == TI_RIGHT ? PM_KickIn_Left : PM_KickIn_Right;
        e.SetMe(2, Vector2f(2.5f, 6.4f));
        e.SetMate(3, 0, 3);
        e.SetMate(4, -2, 0);
        e.SetBall(3, 7);

        // number 2 at the ball, no shot: walks to the follow point facing the attack
        ASSERT_FALSE(e.tactic->ShouldShoot());
        const ActionPair p = Quiet([&] { return e.tactic->CFinLEFT(); });
        const float a = side == TI_RIGHT ? 180 : 0;
        // The follow point (1.8, 5.8) is 1.2 m back from the ball at (3, 7) in both x and y.
        EXPECT_TRUE(SamePair(p, Walk(e.ToLocal(e.W(1.8f, 5.8f)), a, Vector2f(0, 1), 4), 1e-4f)) << SideName(side);
        // FollowInPos is compared with the world point, so the tactic is expected to store it in
        // world coordinates.
        EXPECT_TRUE(Near2(e.tactic->FollowInPos, e.W(1.8f, 5.8f).x(), e.W(1.8f, 5.8f).y(), 1e-5f));
        EXPECT_FALSE(e.tactic->inleftflag) << "used up by the walk";

        // numbers 3 and 4 assist with the kick-in follow distances
        for (int n : {3, 4})
        {
            e.SetMe(n, n == 3 ? Vector2f(0, 3) : Vector2f(-2, 0));
            e.SetMate(2, 2.5f, 6.4f);
            e.SetBall(3, 7);
            const ActionPair q = Quiet([&] { return e.tactic->CFinLEFT(); });
            // The flag is set back to true before Assist is called, so the expected pair is
            // computed with the flag set.
            e.tactic->inleftflag = true;
            EXPECT_TRUE(SamePair(q, Quiet([&] { return e.tactic->Assist(); }))) << n << " " << SideName(side);
        }
    }
}

// With the team side unknown, the kick-in branch is expected to leave FollowInPos untouched at (1,
// 1) and walk there.
TEST(TacticForward, KickInBeforeTheSideIsKnownKeepsTheFollowPoint)
{
    TacticEnv e(TI_LEFT);
    e.SetMe(2, Vector2f(2.5f, 6.4f));
    e.SetBall(3, 7);
    e.wm->mGameState.team_index = TI_NONE;
    e.wm->mGameState.play_mode = PM_KickIn_Right;
    e.tactic->FollowInPos = Vector2f(1, 1);
    const ActionPair p = Quiet([&] { return e.tactic->CFinLEFT(); });
    EXPECT_TRUE(Near2(e.tactic->FollowInPos, 1, 1, 0));
    // No W is needed here because the scene is left-hand, where world and left-team coordinates
    // coincide.
    EXPECT_TRUE(SamePair(p, Walk(e.ToLocal(Vector2f(1, 1)), 0, Vector2f(0, 1), 4), 1e-4f));
}

// ---------------------------------------------------------------- defensive midfielder

TEST(TacticMidfielder, HeroClearsElseHoldsTheDefendPoint)
{
    for (TTeamIndex side : kSides)
    {
        TacticEnv e(side);
        // nearest the ball in the far corner: the depth test with 41 passes
        e.SetMe(5, Vector2f(8.7f, 8));
        e.SetMate(3, 9.5f, 0); // farther up: the second shoot test passes
        e.SetBall(9, 8);
        ASSERT_TRUE(e.tactic->ShouldShoot2());
        // With the ball at (9, 8), the depth test with argument 41 must give a positive value for
        // the midfielder to clear as hero.
        EXPECT_GT(e.om->PosDepthInDefenceRegion(41, MakeVector2f(e.wm->mVisionSenseMap[BALL].realPos)), 0);
        EXPECT_TRUE(SamePair(Quiet([&] { return e.tactic->CDMTactic(); }), DefenceShootHeroExpect(e)))
            << SideName(side);

        // second at the ball, the nearest team-mate down and off my way
        e.SetMe(5, Vector2f(4, 2));
        e.SetMate(2, 5.3f, 2.5f);
        e.SetBall(5, 2);
        // Team-mate 2 at (5.3, 2.5) is nearer the ball than the midfielder at (4, 2), and
        // ShouldIChangeMyRoleToCF is asserted so that the hero branch is reached.
        ASSERT_TRUE(e.om->ShouldIChangeMyRoleToCF());
        EXPECT_TRUE(SamePair(Quiet([&] { return e.tactic->CDMTactic(); }), DefenceShootHeroExpect(e)))
            << SideName(side);

        // ... standing: hold the defend point facing the attack
        SeeStanding(e, 2);
        const float a = side == TI_RIGHT ? 180 : 0;
        const Vector2f defend = e.ToLocal(e.om->GetDefendPos(0.6f, 5));
        EXPECT_TRUE(SamePair(Quiet([&] { return e.tactic->CDMTactic(); }),
                             Walk(defend, a, e.wm->CastAngleInWorldToLocalVec(a), 4), 1e-4f))
            << SideName(side);
    }
}

// ---------------------------------------------------------------- centre back

TEST(TacticCentreBack, NotHeroByNumber)
{
    struct Case
    {
        int unum;
        bool oppSeen;
    };
    // any number but 7 plays as number 6
    const std::vector<Case> cases = {{6, true}, {7, true}, {4, true}, {6, false}, {7, false}};
    for (TTeamIndex side : kSides)
        for (const Case& c : cases)
        {
            TacticEnv e(side);
            e.SetMe(c.unum, Vector2f(-8, 0));
            // Team-mate 2 at (-6, 0.1) is nearer the ball at (-4.3, 0.2) than the player at (-8,
            // 0), and on the way to it, so the centre back is not hero.
            e.SetMate(2, -6, 0.1f); // nearer the ball and on my way
            if (c.oppSeen) e.SetOpp(1, -4, 0.2f);
            e.SetBall(-4.3f, 0.2f);
            const ActionPair p = Quiet([&] { return e.tactic->CBTactic(); });
            if (c.unum == 7)
            {
                // Number 7 walks to GetDefendPos(0.6, 5.5) facing the ball.
                const Vector2f defend = e.ToLocal(e.om->GetDefendPos(0.6f, 5.5f));
                EXPECT_TRUE(SamePair(p, Walk(defend, 0, BallLocal(e), 4), 1e-4f)) << SideName(side);
            }
            else
            {
                // facing the opponent at the ball, or the ball when none is seen
                const Vector2f face = c.oppSeen ? e.ToLocal(e.W(-4, 0.2f)) : BallLocal(e);
                EXPECT_TRUE(SamePair(p, Walk(e.ToLocal(e.W(-7.5f, 0)), 0, face, 4), 1e-4f))
                    << c.unum << " " << SideName(side);
            }
        }
}

TEST(TacticCentreBack, HeroClearsWithItsSector)
{
    for (TTeamIndex side : kSides)
        for (int unum : {6, 7})
            for (bool mateAhead : {false, true}) // dribble, or shoot when a team-mate is farther up
            {
                TacticEnv e(side);
                e.SetMe(unum, Vector2f(-7, 0));
                if (mateAhead) e.SetMate(3, 2, 0);
                e.SetOpp(1, -6, 1);
                e.SetBall(-6.7f, 0.1f);
                ASSERT_EQ(mateAhead, e.tactic->ShouldShoot2());
                // Number 7 clears with the defence sector, and the other centre back with the
                // best-shot sector.
                const ActionPair want = unum == 7 ? DefenceShootHeroExpect(e) : BestShootHeroExpect(e);
                EXPECT_TRUE(SamePair(Quiet([&] { return e.tactic->CBTactic(); }), want))
                    << unum << " " << SideName(side);
            }
}

// ---------------------------------------------------------------- side backs

// Scenes of number 8 in left-team coordinates; number 9 plays them with
// y mirrored.
TEST(TacticSideBack, MarksOrGoesHome)
{
    enum Expect
    {
        MARK,
        HOME,
        HERO
    };
    struct Case
    {
        const char* name;
        Vector2f ball;
        Vector2f nearMe; // opponent 2, the one nearest me
        bool mates;      // team-mates 2 and 3 nearer the ball, 2 on my way
        bool clampCase;  // ball and opponent 1 on one ray from me, rounded
        Expect expected;
    };
    // Opponent 2 is placed 1 m from the side back at (-8, -2), 40 degrees off the x axis.
    const float c40 = std::cos(40 * 3.14159265f / 180), s40 = std::sin(40 * 3.14159265f / 180);
    const Vector2f offBall(-8 + c40, -2 + s40);
    // MARK expects a walk to 0.2 m below opponent 2 in local y, facing it. HOME expects (-8.5,
    // -1.5) facing the ball. HERO expects the best-shot pair when no team-mate is nearer the ball.
    const std::vector<Case> cases = {
        {"near side, opponent nearest me 40 degrees off", {-6, -2}, offBall, true, false, MARK},
        {"opponent exactly behind the ball", {-6, -2.037f}, offBall, true, true, MARK},
        {"ball not deep enough", {-3, -2}, offBall, true, false, HOME},
        {"far side, opponent nearest me on my side", {-6, 2}, offBall, true, false, MARK},
        {"far side, opponent nearest me central", {-6, 2}, {-7.5f, -0.2f}, true, false, HOME},
        {"near side, nearest the ball", {-7.5f, -2}, offBall, false, false, HERO},
    };
    for (int unum : {8, 9})
        for (TTeamIndex side : kSides)
            for (const Case& c : cases)
            {
                // Number 9 plays every scene with y negated, so one table covers both side backs.
                const float m = unum == 9 ? -1.0f : 1.0f; // y mirror
                TacticEnv e(side);
                e.SetMe(unum, Vector2f(-8, -2 * m));
                if (c.mates)
                {
                    e.SetMate(2, -7, -2 * m);
                    e.SetMate(3, -6, (c.ball.y() + 1) * m);
                }
                e.SetOpp(1, c.ball.x() + 1, c.ball.y() * m);
                e.SetOpp(2, c.nearMe.x(), c.nearMe.y() * m);
                e.SetBall(c.ball.x(), c.ball.y() * m);
                if (c.clampCase)
                {
                    // The local points (0.037, 2) and (0.0555, 3) have the same ratio of 0.0185,
                    // so the ball and opponent 1 lie on one ray from the player.
                    e.SetLocal(BALL, 0.037f * m, 2);
                    e.SetOppLocal(1, 0.0555f * m, 3);
                    const Vector2f b = BallLocal(e), o = MakeVector2f(e.wm->mOpponentLocalPos[0]);
                    // The computed cosine must exceed 1 through float rounding, which proves the
                    // scene exercises that rounding; the tactic is still expected to mark.
                    ASSERT_GT(Dot(Vector2f(0, 0), b, o) / (o.Length() * b.Length()), 1.0f) << "rounding shows";
                }
                const ActionPair p = Quiet([&] { return unum == 8 ? e.tactic->SB1Tactic() : e.tactic->SB2Tactic(); });
                // Opponent 2's local position is the mark target.
                const Vector2f mk = MakeVector2f(e.wm->mOpponentLocalPos[1]);
                const Vector2f home = e.ToLocal(e.W(-8.5f, -1.5f * m));
                const ActionPair want = c.expected == HERO   ? BestShootHeroExpect(e)
                                        : c.expected == HOME ? Walk(home, 0, BallLocal(e), 4)
                                                             : Walk(Vector2f(mk.x(), mk.y() - 0.2f), 0, mk, 4);
                EXPECT_TRUE(SamePair(p, want, 1e-4f)) << unum << " " << c.name << " " << SideName(side);
            }
}

// ---------------------------------------------------------------- degenerate scenes

TEST(TacticRoles, DegenerateScenesGiveFinitePairs)
{
    struct Scene
    {
        const char* name;
        Vector2f me, ball;
        bool oppOnMe, mateOnMe, oppsAtFiller;
    };
    const std::vector<Scene> scenes = {
        {"all opponents at the filler", {-7, -1}, {-6, -1}, false, false, true},
        {"ball on our post", {-9, 0.5f}, {-10.5f, 1.05f}, false, false, false},
        {"ball on their post", {9, -0.5f}, {10.5f, -1.05f}, false, false, false},
        {"ball at my torso", {-6, -1}, {-6, -1}, false, false, false},
        {"an opponent on my point", {-7, -1}, {-6, -1}, true, false, false},
        {"a team-mate on my point", {-7, -1}, {-6, -1}, false, true, false},
    };
    struct Role
    {
        int unum;
        const char* name;
        // A pointer to member lets one loop call each role method on the same scene.
        const ActionPair (Tactic::*tactic)();
    };
    const std::vector<Role> roles = {
        {1, "GKTactic", &Tactic::GKTactic},   {2, "CFTactic", &Tactic::CFTactic},
        {3, "CFinLEFT", &Tactic::CFinLEFT},   {5, "CDMTactic", &Tactic::CDMTactic},
        {6, "CBTactic", &Tactic::CBTactic},   {7, "CBTactic", &Tactic::CBTactic},
        {8, "SB1Tactic", &Tactic::SB1Tactic}, {9, "SB2Tactic", &Tactic::SB2Tactic},
        {1, "AttackTactic", &Tactic::AttackTactic}, {2, "SubAttack", &Tactic::SubAttack},
        {3, "GoalKickTactic", &Tactic::GoalKickTactic},
    };
    for (TTeamIndex side : kSides)
        for (const Scene& s : scenes)
            for (const Role& r : roles)
            {
                TacticEnv e(side);
                // GoalKickTactic runs under a left goal kick and every other method under play on,
                // so each reaches its usual branches.
                e.wm->mGameState.play_mode = r.tactic == &Tactic::GoalKickTactic ? PM_GOAL_KICK_LEFT : PM_PlayOn;
                e.SetMe(r.unum, s.me);
                // When oppsAtFiller is set, no opponent is placed and their entries keep whatever
                // TacticEnv starts them with.
                if (!s.oppsAtFiller)
                {
                    e.SetOpp(1, s.ball.x() + 0.3f, s.ball.y());
                    e.SetOpp(2, s.me.x() + (s.oppOnMe ? 0 : 1), s.me.y());
                }
                // A team-mate is put either exactly on the player's point or out of the way at
                // (-2, 3).
                e.SetMate(r.unum == 4 ? 3 : 4, s.mateOnMe ? s.me.x() : -2, s.mateOnMe ? s.me.y() : 3);
                e.SetBall(s.ball.x(), s.ball.y());
                const ActionPair p = Quiet([&] { return ((*e.tactic).*r.tactic)(); });
                // Only finiteness is checked, since these scenes have no single correct action.
                EXPECT_TRUE(FinitePair(p)) << r.name << " " << r.unum << ", " << s.name << ", " << SideName(side);
            }
}

} // namespace
