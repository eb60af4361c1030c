/*
 * Checks the opponent model against a world model whose robot, team-mates, opponents, ball and
 * goal posts are placed by hand through OppModelEnv. The tests cover linking, the float-returning
 * script commands, nearest-player sorting, threat values, pass blocking, own posts, the keeper's
 * dive test, defence depth, obstacles, attack detection and role assignment. Most cases run for
 * both team sides. Scenes are written in left-team coordinates, so the expected torso-frame
 * results stay the same on both sides. The role tests call UpdateMateRole to fill the role table
 * before reading it, and trace checks capture stdout around the single call that prints.
 */
#include "oppmodel_testutil.h"

#include <cmath>
#include <vector>

namespace
{

// ---------------------------------------------------------------- link

TEST(OppModelLink, FindsWorldModelOfItsAgentDirectory)
{
    // The agent directory only decides the /sys/server path of both nodes. The opponent model is
    // expected to find the world model created beside it, log nothing, and report posleft for the
    // left-hand team.
    OppModelEnv env(TI_LEFT, "orvex4");
    EXPECT_EQ(env.om->mWM, env.wm);
    EXPECT_TRUE(env.errors.str().empty());
    EXPECT_TRUE(env.om->posleft);
}

TEST(OppModelLink, MissingWorldModelIsLoggedAndQueriesStaySafe)
{
    // With withWorldModel false only the opponent model node exists, so linking must log exactly
    // this one error line. Each query that follows is expected to answer with a neutral value.
    OppModelEnv env(TI_LEFT, "orvex2", false);
    EXPECT_EQ(env.errors.str(), "(OppModel) Get WorldModel failed!\n");
    EXPECT_FALSE(env.om->mWM);

    env.om->UpdateMateRole(0, NOROLE);
    EXPECT_EQ(env.om->GetMyRole(), NOROLE);
    bool left = false;
    EXPECT_FALSE(env.om->ShouldIBlock(left));
    Vector2f d1(1, 2), d2(3, 4);
    // The shoot directions are in-out arguments; without a world model they must come back
    // unchanged, so d1 still reads (1, 2).
    env.om->GetBestShootAngles(d1, d2);
    EXPECT_VEC2_NEAR(d1, 1, 2, 0);
    EXPECT_FALSE(env.om->AreEnemyAttacking());
}

TEST(OppModelLink, RoleTableStartsEmptyAndUnlinkReleasesWorldModel)
{
    OppModelEnv env;
    // Before any UpdateMateRole call, every one of the nine role slots holds NOROLE.
    for (RobotRole r : env.om->mRole) EXPECT_EQ(r, NOROLE);
    env.om->Unlink();
    EXPECT_FALSE(env.om->mWM);
}

// ---------------------------------------------------------------- script functions

float CallScript(OppModelEnv& env, const std::string& fn, const zeitgeist::ParameterList& args)
{
    // Looks the command up by name in the opponent model's class and calls it on the model. A
    // missing command fails the test and yields 0 so the case loop can go on, and every command
    // here must answer with a float.
    zeitgeist::Class::TCmdProc proc = env.om->GetClass()->GetCmdProc(fn);
    EXPECT_NE(proc, nullptr) << fn;
    if (proc == nullptr) return 0;
    zeitgeist::GCValue v = proc(env.om.get(), args);
    EXPECT_EQ(v.GetType(), zeitgeist::GCValue::eFloat);
    return v.AsFloat();
}

TEST(OppModelScript, ComponentsOrMinusThousandForBadArguments)
{
    OppModelEnv env;
    // From our goal line x = -10.5, opponent 1 is 6.5 m away and opponent 2 is 16.5 m away. So
    // getOppForwardPos reports opponent 1's world point (-4, 3), with the torso height 0.35 that
    // SetOpp stores as its third component.
    env.SetOpp(1, -4, 3); // nearer to our goal than opponent 2
    env.SetOpp(2, 6, -1);
    env.SetBall(-3, 2);

    struct Case
    {
        const char* fn;
        std::vector<boost::any> args;
        float expected;
    };
    // Argument 0, 1 or 2 selects the x, y or z component. An index outside that range, a missing
    // or extra argument, or an argument of another type makes the command answer -1000. Opponent 1
    // is about 1.4 m from the ball against 9.5 m for opponent 2, so it is the one reported near
    // the ball.
    const std::vector<Case> cases = {
        {"getOppForwardPos", {0}, -4},
        {"getOppForwardPos", {1}, 3},
        {"getOppForwardPos", {2}, 0.35f},
        // ball at (-3, 2) seen from (-10, 0) facing +x: opponent 1 at torso (-3, 6)
        {"getOppNearBall", {0}, -3},
        {"getOppNearBall", {1}, 6},
        {"getOppNearBall", {3}, -1000},
        {"getOppNearBall", {-1}, -1000},
        {"getOppGoaliePos", {}, -1000},
        {"getOppGoaliePos", {0, 1}, -1000},
        {"getOppGoaliePos", {std::string("x")}, -1000},
    };
    for (const Case& c : cases)
    {
        zeitgeist::ParameterList in;
        // Each value goes in as boost::any, so the int literals and the std::string keep their own
        // types, which the last case's type check relies on.
        for (const boost::any& a : c.args) in.AddValue(a);
        EXPECT_NEAR(CallScript(env, c.fn, in), c.expected, 1e-5) << c.fn;
    }
}

// ---------------------------------------------------------------- nearest players

TEST(OppModelNearest, SortsByDistanceWithLowerNumberOnTies)
{
    // opp holds torso points set with SetOppLocal. Opponents past the list keep the (-30, -30)
    // torso entry of unplaced players and so trail the order by number. ids is the expected order
    // of all nine numbers, and nearest is the torso point returned for the first of them.
    struct Case
    {
        const char* name;
        std::vector<Vector2f> opp; // opponents 1..n, the rest unplaced
        Vector2f pos;
        std::vector<int> ids;
        Vector2f nearest;
    };
    // In "ordered", seen from (0, 0) the distances are 3, 1 and 2, so 2, 3, 1 lead. In "two at one
    // point", 2 and 3 are both 0.5 m from (2, 2.5), and the lower number goes first.
    const std::vector<Case> cases = {
        {"ordered", {{3, 0}, {1, 0}, {2, 0}}, {0, 0}, {2, 3, 1, 4, 5, 6, 7, 8, 9}, {1, 0}},
        {"all at one distance",
         {{3, 4}, {4, 3}, {-3, 4}, {-4, -3}, {3, -4}, {5, 0}, {0, 5}, {-5, 0}, {0, -5}},
         {0, 0},
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {3, 4}},
        {"two at one point", {{5, 5}, {2, 2}, {2, 2}}, {2, 2.5f}, {2, 3, 1, 4, 5, 6, 7, 8, 9}, {2, 2}},
    };
    for (const Case& c : cases)
    {
        OppModelEnv env;
        for (size_t i = 0; i < c.opp.size(); ++i) env.SetOppLocal(static_cast<int>(i) + 1, c.opp[i].x(), c.opp[i].y());
        // Receives all nine uniform numbers, nearest first.
        int id[9];
        const Vector3f r = env.om->GetOppNearPos(c.pos, id);
        EXPECT_EQ(std::vector<int>(id, id + 9), c.ids) << c.name;
        EXPECT_VEC2_NEAR(Vector2f(r.x(), r.y()), c.nearest.x(), c.nearest.y(), 0) << c.name;
    }
}

TEST(OppModelNearest, MateQueryCountsOwnEntryAndNoPointGivesFiniteAnswer)
{
    OppModelEnv env;
    // The robot's own slot 4 has torso entry (0, 0, 0), about 0.22 m from the query point against
    // about 0.89 m for team-mate 2. So the robot's own number leads, and its own entry is
    // returned.
    env.SetMe(4, Vector2f(0, 0));
    env.SetMateLocal(2, 0.5f, 1.0f);
    int id[9];
    const Vector3f r = env.om->GetMateNearPos(Vector2f(0.1f, 0.2f), id);
    EXPECT_EQ(id[0], 4);
    EXPECT_EQ(id[1], 2);
    EXPECT_EQ(r, Vector3f(0, 0, 0));

    // A NaN coordinate must give a finite answer and leave the numbers in plain order 1 to 9.
    const Vector3f n = env.om->GetOppNearPos(Vector2f(NAN, 0), id);
    EXPECT_TRUE(std::isfinite(n.x()) && std::isfinite(n.y()));
    EXPECT_EQ(std::vector<int>(id, id + 9), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(OppModelNearest, MateNearLineSortsListedMatesAndEmptySlots)
{
    OppModelEnv env;
    // distances from our goal line x = -10.5
    env.SetMate(2, -2, 0);  // 8.5
    env.SetMate(3, 5, 1);   // 15.5
    env.SetMate(4, 9.5f, 0); // 20, beyond the empty slots' 19.5
    env.SetMate(5, -8, 3);  // 2.5
    env.SetMate(7, 10, 0);  // 20.5
    // Both points lie on our goal line, so the line is x = -10.5 and each distance is x + 10.5.
    const Vector2f p1(-10.5f, 7), p2(-10.5f, -7);

    // Zeros stand for empty slots. They are sorted as if 19.5 m from the line, so they land
    // between team-mates 3 (15.5) and 4 (20). The world point of the nearest, team-mate 5 with its
    // stored height 0.35, is returned.
    int listed[9] = {2, 3, 4, 5, 7, 0, 0, 0, 0};
    Vector3f r = env.om->GetMateNearLine(p1, p2, listed);
    EXPECT_EQ(std::vector<int>(listed, listed + 9), (std::vector<int>{5, 2, 3, 0, 0, 0, 0, 4, 7}));
    EXPECT_EQ(r, Vector3f(-8, 3, 0.35f));

    // With no numbers listed, all nine team-mates are sorted instead. The robot, number 1 at x =
    // -10, is 0.5 m from the line and leads.
    int all[9] = {0};
    env.om->GetMateNearLine(p1, p2, all);
    // team-mate 1 (the robot itself) at -10; unplaced 6, 8, 9 at x = -30
    EXPECT_EQ(std::vector<int>(all, all + 9), (std::vector<int>{1, 5, 2, 3, 6, 8, 9, 4, 7}));
}

TEST(OppModelNearest, ForwardAndGoalieFollowTheSide)
{
    for (TTeamIndex side : {TI_LEFT, TI_RIGHT})
    {
        OppModelEnv env(side);
        env.SetOpp(1, 4, 0);   // left coordinates: opponent 2 nearer to our goal
        env.SetOpp(2, -3, 1);
        env.SetOpp(3, 10.2f, 0.3f); // in their goal
        env.SetMe(1, Vector2f(-10, 0));
        // Opponent 2 is 7.5 m from our goal line against 14.5 m for opponent 1. The forward comes
        // back as a world point, hence the side-dependent W(-3, 1).
        const Vector3f fwd = env.om->GetOppForwardPos();
        EXPECT_VEC2_NEAR(Vector2f(fwd.x(), fwd.y()), env.W(-3, 1).x(), env.W(-3, 1).y(), 0) << SideName(side);
        // The goalie comes back in the torso frame. Opponent 3 lies 20.2 m ahead of the robot at
        // (-10, 0) and 0.3 m to its left, giving (-0.3, 20.2) on both sides.
        const Vector3f gk = env.om->GetOppGoaliePos();
        EXPECT_VEC2_NEAR(Vector2f(gk.x(), gk.y()), -0.3f, 20.2f, 1e-4) << SideName(side);
    }
}

TEST(OppModelNearest, MatesOneToThreeByBallStopDistance)
{
    struct Case
    {
        // Team-mates 1, 2 and 3 stand d1 ahead of, d2 beside and d3 behind the ball at the origin.
        // pos is indexed by uniform number, with slot 0 unused.
        float d1, d2, d3; // distances along x from the ball
        int most, second, third;
    };
    // In {2, 3, 1} the ranking is 3 (1 m), then 1 (2 m), then 2 (3 m).
    const std::vector<Case> cases = {
        {1, 1, 2, 1, 2, 3}, // tie of 1 and 2: lower number first, 2 second
        {2, 3, 1, 3, 1, 2},
        {3, 1, 2, 2, 3, 1},
        {2, 2, 2, 1, 3, 1}, // all equal: the first rule picks 3 as second
    };
    for (const Case& c : cases)
    {
        OppModelEnv env;
        env.SetBall(0, 0);
        env.SetMate(1, c.d1, 0);
        env.SetMate(2, 0, c.d2);
        env.SetMate(3, -c.d3, 0);
        const Vector2f pos[4] = {{}, {c.d1, 0}, {0, c.d2}, {-c.d3, 0}};
        EXPECT_EQ(env.om->GetMateMostNearBallPos(), pos[c.most]);
        EXPECT_EQ(env.om->GetMateSecondNearBallPos(), pos[c.second]);
        EXPECT_EQ(env.om->GetMateThirdNearBallPos(), pos[c.third]);
    }
}

// ---------------------------------------------------------------- threat and passes

TEST(OppModelThreat, ValueByAngleAndDistanceFiniteInDegenerateCases)
{
    OppModelEnv env;
    struct Case
    {
        const char* name;
        Vector2f pos, opp, target;
        float expected;
    };
    // Two cases are degenerate: the opponent on top of the robot, and the target at the robot.
    // Both must still give a finite value, and each case allows 0.1 % of its expected value.
    const std::vector<Case> cases = {
        {"1 m ahead", {0, 0}, {1, 0}, {5, 0}, 93.3333f},
        {"2 m behind", {0, 0}, {-2, 0}, {5, 0}, 8.23529f},
        {"1 m beside", {0, 0}, {0, 1}, {5, 0}, 28.0f},
        {"on top of me", {1, 1}, {1, 1}, {5, 0}, 9333.33f},
        {"target at me", {0, 0}, {2, 0}, {0, 0}, 14.0f},
        {"collinear, rounding", {0.1f, 0.2f}, {0.4f, 0.8f}, {1.3f, 2.6f}, 40 * 0.7f / (0.3f * 0.670820f)},
    };
    for (Case c : cases)
    {
        const float v = env.om->GetThreatVal(c.pos, c.opp, c.target);
        EXPECT_TRUE(std::isfinite(v)) << c.name;
        EXPECT_NEAR(v, c.expected, c.expected * 1e-3f) << c.name;
    }
}

TEST(OppModelThreat, SumCountsOnlyOpponentsWithinFiveMetres)
{
    OppModelEnv env;
    Vector2f pos(0, 0), target(10, 0);
    // No opponent is placed yet; all stand at (-30, -30), and the sum is exactly zero.
    EXPECT_EQ(env.om->SumThreatVal(pos, target), 0.0f);

    // Opponents exactly at 5 m or just beyond it add nothing, so the bound is strict.
    env.SetOpp(1, 5, 0);       // exactly 5 m: not counted
    env.SetOpp(2, 0, -5.01f);
    EXPECT_EQ(env.om->SumThreatVal(pos, target), 0.0f);

    env.SetOpp(3, 1, 0);  // 93.33
    env.SetOpp(4, -2, 0); // 8.235
    // Opponents 3 and 4 repeat the first two GetThreatVal cases, so the sum is 93.3333 + 8.2353 =
    // 101.5686, while opponents 1 and 2 still add nothing.
    EXPECT_NEAR(env.om->SumThreatVal(pos, target), 101.5686f, 0.01f);
}

TEST(OppModelThreat, OpponentBlocksPassWithinThirtyCentimetres)
{
    struct Case
    {
        Vector2f opp;
        bool blocks;
    };
    // The pass runs from (0, 0) to (2, 0). Lateral offsets of 0.2 and 0.29 m block it, and 0.3 m
    // does not. A point 0.1 m past the receiver does not block, while one 0.1 m behind and beside
    // the passer does.
    const std::vector<Case> cases = {
        {{1, 0.2f}, true}, {{1, -0.29f}, true}, {{1, 0.3f}, false}, {{2.1f, 0}, false}, {{-0.1f, 0.1f}, true},
    };
    for (TTeamIndex side : {TI_LEFT, TI_RIGHT})
        for (const Case& c : cases)
        {
            OppModelEnv env(side);
            env.SetOpp(5, c.opp.x(), c.opp.y());
            Vector2f from = env.W(0, 0), to = env.W(2, 0);
            EXPECT_EQ(env.om->IsOppBlockPass(from, to), c.blocks) << c.opp.x() << "," << c.opp.y();
        }
    // With every opponent unplaced, even a zero-length pass is reported free.
    OppModelEnv empty;
    Vector2f a(0, 0), b(0, 0);
    EXPECT_FALSE(empty.om->IsOppBlockPass(a, b));
}

// ---------------------------------------------------------------- goal and keeper

TEST(OppModelGoal, OwnPostsBySide)
{
    struct Case
    {
        TTeamIndex side;
        VisionObject left, right;
    };
    // TI_NONE is expected to get the left-hand team's posts.
    for (const Case& c : std::vector<Case>{{TI_LEFT, GOAL_2_L, GOAL_1_L},
                                           {TI_NONE, GOAL_2_L, GOAL_1_L},
                                           {TI_RIGHT, GOAL_1_R, GOAL_2_R}})
    {
        OppModelEnv env(c.side);
        // Both outputs start as BALL, so the test sees them overwritten.
        VisionObject l = BALL, r = BALL;
        env.om->GetOurGoal(l, r);
        EXPECT_EQ(l, c.left);
        EXPECT_EQ(r, c.right);
    }
}

TEST(OppModelGoal, KeeperDiveTest)
{
    // keeper 0.3 m in front of the goal line: posts at torso (1.05, -0.3)
    // and (-1.05, -0.3) for both sides
    struct Case
    {
        const char* name;
        Vector2f ball, vel;
        bool block, left;
    };
    // A ball 3 m out moving at 2 m/s toward the goal must be blocked; at 1 m/s it is expected to
    // stop short. A sideways component of 0.5 sends the dive to the keeper's right.
    const std::vector<Case> cases = {
        {"straight at the goal, fast", {0, 3}, {0, -2}, true, true},
        {"straight at the goal, stops short", {0, 3}, {0, -1}, false, true},
        {"toward the keeper's right", {0, 3}, {0.5f, -2}, true, false},
        {"moving away", {0, 3}, {0, 1}, false, true},
        {"wide of the goal", {5, 3}, {0, -2}, false, false},
    };
    for (TTeamIndex side : {TI_LEFT, TI_RIGHT})
        for (const Case& c : cases)
        {
            // The keeper stands 0.3 m in front of our goal line. The check below confirms the post
            // at torso (1.05, -0.3) on either side before the ball is placed.
            OppModelEnv env(side);
            env.SetMe(1, Vector2f(-10.2f, 0));
            EXPECT_VEC2_NEAR(Vector2f(env.wm->mVisionSenseMap[side == TI_RIGHT ? GOAL_1_R : GOAL_2_L].localPos.x(),
                                      env.wm->mVisionSenseMap[side == TI_RIGHT ? GOAL_1_R : GOAL_2_L].localPos.y()),
                             1.05f, -0.3f, 1e-5);
            env.SetLocal(BALL, c.ball.x(), c.ball.y());
            // Ball position and velocity are set in the torso frame directly, so the cases need no
            // mirroring.
            env.wm->mBallLocalVel = Vector3f(c.vel.x(), c.vel.y(), 0);
            // left starts as the opposite of the expected value, so each case proves that
            // ShouldIBlock writes it, including the cases with no block.
            bool left = !c.left;
            EXPECT_EQ(env.om->ShouldIBlock(left), c.block) << c.name << " " << SideName(side);
            EXPECT_EQ(left, c.left) << c.name << " " << SideName(side);
        }
}

TEST(OppModelGoal, KeeperDiveTestWithoutGoalLine)
{
    OppModelEnv env;
    // Both posts at one torso point leave no goal line to cross. The shot is still toward the
    // keeper's right, and the side is written even though no block is reported.
    env.SetLocal(GOAL_1_L, 0, -1);
    env.SetLocal(GOAL_2_L, 0, -1);
    env.SetLocal(BALL, 0, 3);
    env.wm->mBallLocalVel = Vector3f(0.5f, -2, 0);
    bool left = true;
    EXPECT_FALSE(env.om->ShouldIBlock(left));
    EXPECT_FALSE(left); // the side is still set
}

TEST(OppModelGoal, DepthInDefenceRegion)
{
    struct Case
    {
        Vector2f p; // left coordinates
        float r, expected;
    };
    // The expected values follow (r - d) / r. Here d is the distance to the goal mouth between y =
    // ±1.05, or to the nearer post outside that span. For (-9.5, 2.05), d = √2; an r of 0 or less
    // gives -1.
    const std::vector<Case> cases = {
        {{-10.5f, 0}, 3, 1},                    // on the goal line
        {{-9, 0}, 3, 0.5f},
        {{-7.5f, 0.5f}, 3, 0},
        {{-10.5f, -2.05f}, 3, 2.0f / 3},        // 1 m beside a post
        {{-9.5f, 2.05f}, 3, (3 - 1.414214f) / 3},
        {{-8.5f, 1.05f}, 3, 1.0f / 3},          // level with a post: distance to it
        {{-9, 0}, 0, -1},                       // empty region
        {{-9, 0}, -2, -1},
    };
    for (TTeamIndex side : {TI_LEFT, TI_RIGHT})
        for (const Case& c : cases)
        {
            OppModelEnv env(side);
            // Points are mirrored for the right-hand team, which then measures from its own goal
            // at x = 10.5.
            const float d = env.om->PosDepthInDefenceRegion(c.r, env.W(c.p));
            EXPECT_NEAR(d, c.expected, 1e-5) << c.p.x() << "," << c.p.y() << " r " << c.r << " " << SideName(side);
        }
}

// ---------------------------------------------------------------- obstacles and attack

TEST(OppModelObstacle, OpponentBetweenPointAndBall)
{
    struct Case
    {
        const char* name;
        Vector2f opp;
        bool blocked;
        const char* out;
    };
    // Ball at (4, 0), point at (0, 0). An opponent between them has its signed offset from the
    // line printed; it blocks at 0.1 m but not at 0.5 m. One beyond the ball or behind the point
    // prints nothing and does not block.
    const std::vector<Case> cases = {
        {"on the line", {2, 0.1f}, true, "OppObDis2LineBp=0.1\n"},
        {"other side of the line", {2, -0.1f}, true, "OppObDis2LineBp=-0.1\n"},
        {"beside the line", {2, 0.5f}, false, "OppObDis2LineBp=0.5\n"},
        {"beside, other side", {2, -0.5f}, false, "OppObDis2LineBp=-0.5\n"},
        {"beyond the ball", {5, 0}, false, ""},
        {"behind the point", {-1, 0}, false, ""},
    };
    for (const Case& c : cases)
    {
        OppModelEnv env;
        env.SetBall(4, 0);
        env.SetOpp(3, c.opp.x(), c.opp.y());
        Vector2f point(0, 0);
        // The capture wraps only this call, so the comparison sees just its trace line.
        testing::internal::CaptureStdout();
        EXPECT_EQ(env.om->GetObstacle(point), c.blocked) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.name;
    }

    // A point on the ball itself, with an opponent standing there, is not reported blocked.
    OppModelEnv env;
    env.SetBall(1, 1);
    env.SetOpp(1, 1, 1);
    Vector2f atBall(1, 1);
    EXPECT_FALSE(env.om->GetObstacle(atBall));
}

TEST(OppModelAttack, OpponentsControlTheBallInPlayOn)
{
    struct Case
    {
        const char* name;
        TPlayMode mode;
        Vector2f mate, opp; // left coordinates; ball at (0, 0), me at (-2, 0)
        bool attacking;
    };
    // The cases expect an attack only in play-on, with the opponent 0.5 m from the ball and no
    // team-mate within 0.8 m. A team-mate at 0.5 or 0.75 m, or the opponent at 0.85 m, cancels it.
    const std::vector<Case> cases = {
        {"opponent at the ball", PM_PlayOn, {-3, 3}, {0.5f, 0}, true},
        {"not in play", PM_KickOff_Right, {-3, 3}, {0.5f, 0}, false},
        {"team-mate at the ball", PM_PlayOn, {0, 0.5f}, {0.5f, 0}, false},
        {"opponent beyond 0.8", PM_PlayOn, {-3, 3}, {0.85f, 0}, false},
        {"team-mate within 0.8", PM_PlayOn, {0, 0.75f}, {0.5f, 0}, false},
    };
    for (TTeamIndex side : {TI_LEFT, TI_RIGHT})
        for (const Case& c : cases)
        {
            OppModelEnv env(side);
            env.SetMe(5, Vector2f(-2, 0));
            env.wm->mGameState.play_mode = c.mode;
            env.SetBall(0, 0);
            env.SetMate(3, c.mate.x(), c.mate.y());
            env.SetOpp(7, c.opp.x(), c.opp.y());
            EXPECT_EQ(env.om->AreEnemyAttacking(), c.attacking) << c.name << " " << SideName(side);
        }
}

// ---------------------------------------------------------------- roles

struct Formation
{
    // Positions are indexed by uniform number minus one, in left-team coordinates.
    Vector2f pos[9];
};

// Kick-off formation, left coordinates.
const Formation kBase = {{{-10, 0}, {-1, 0}, {-3, 2}, {-3, -2}, {-6, 0}, {-8, 0.5f}, {-4.5f, 3}, {-8, 3}, {-8, -3}}};

// left and right hold the expected role table for each side, indexed by uniform number minus one.
struct RoleCase
{
    const char* name;
    Formation f;
    Vector2f ball;
    RobotRole left[9];
    RobotRole right[9];
};

// Returns a copy of f with player n (1-based) moved to (x, y); nested calls move several players.
Formation With(Formation f, int n, float x, float y)
{
    f.pos[n - 1] = Vector2f(x, y);
    return f;
}

// Moves players 2, 3, 4, 5 and 7, the ones without a fixed role, near x = 9.5, leaving 1, 6, 8 and
// 9 in place.
Formation Forwards()
{
    Formation f = kBase;
    f.pos[1] = Vector2f(9.5f, 0);
    f.pos[2] = Vector2f(9.2f, 2);
    f.pos[3] = Vector2f(9.2f, -2);
    f.pos[4] = Vector2f(9.8f, 1);
    f.pos[6] = Vector2f(9.6f, -1);
    return f;
}

// SetMe comes first, because SetMate and SetBall compute torso entries from the robot's position
// and facing set there.
void PlaceScene(OppModelEnv& env, const Formation& f, const Vector2f& ball, int me)
{
    env.SetMe(me, f.pos[me - 1]);
    for (int n = 1; n <= 9; ++n)
        if (n != me) env.SetMate(n, f.pos[n - 1].x(), f.pos[n - 1].y());
    env.SetBall(ball.x(), ball.y());
}

TEST(OppModelRoles, TableAndOwnRoleInHandMadeSituations)
{
    // candidates for CDM by distance: from our goal line when the ball is
    // ahead of x = -5.5, else from the line x = -5.5
    const std::vector<RoleCase> cases = {
        {"kick-off", kBase, {0, 0},
         {GK, CF, SF, SF, CDM, CB, SF, SB1, SB2}, {GK, CF, SF, SF, CDM, CB, SF, SB1, SB2}},
        {"own third, centre back nearest", kBase, {-8.3f, 1.2f},
         {GK, SF, SF, SF, CDM, CF, SF, SB1, SB2}, {GK, SF, SF, SF, CDM, CF, SF, SB1, SB2}},
        {"own half, the first candidate is the centre forward", kBase, {-6.3f, 0.4f},
         {GK, SF, SF, SF, CF, CB, CDM, SB1, SB2}, {GK, SF, SF, SF, CF, CB, CDM, SB1, SB2}},
        {"middle third", kBase, {-2.5f, -1.6f},
         {GK, SF, SF, CF, CDM, CB, SF, SB1, SB2}, {GK, SF, SF, CF, CDM, CB, SF, SB1, SB2}},
        {"attacking third", With(With(kBase, 2, 5, 0.5f), 7, 6, 2), {7, 1},
         {GK, SF, SF, SF, CDM, CB, CF, SB1, SB2}, {GK, SF, SF, SF, CDM, CB, CF, SB1, SB2}},
        {"goalkeeper nearest", kBase, {-9.6f, 0.2f},
         {CF, SF, SF, SF, CDM, CB, SF, SB1, SB2}, {CF, SF, SF, SF, CDM, CB, SF, SB1, SB2}},
        // the empty slots stand at (-30, -30): 19.5 m from the left-hand
        // team's goal line, nearer than every candidate; 40.5 m from the
        // right-hand team's, where 3 (19.7 m) comes first
        {"all candidates far forward", Forwards(), {9, 0},
         {GK, CF, SF, SF, SF, CB, SF, SB1, SB2}, {GK, CF, CDM, SF, SF, CB, SF, SB1, SB2}},
    };
    // Players 1, 6, 8 and 9 are expected to report GK, CB, SB1 and SB2 as their own role whatever
    // the table says; the others report their table entry.
    const RobotRole fixed[9] = {GK, NOROLE, NOROLE, NOROLE, NOROLE, CB, NOROLE, SB1, SB2};

    for (TTeamIndex side : {TI_LEFT, TI_RIGHT})
        for (const RoleCase& c : cases)
        {
            const RobotRole* table = side == TI_RIGHT ? c.right : c.left;
            // The table must come out the same whichever team-mate computes it, so each case runs
            // once for every uniform number.
            for (int me = 1; me <= 9; ++me)
            {
                OppModelEnv env(side);
                PlaceScene(env, c.f, c.ball, me);
                env.om->UpdateMateRole(0, NOROLE);
                for (int n = 0; n < 9; ++n)
                    EXPECT_EQ(env.om->mRole[n], table[n]) << c.name << " " << SideName(side) << " me " << me
                                                          << " entry " << n;
                // In "goalkeeper nearest" the table gives 1 CF, yet robot 1 still reports GK.
                const RobotRole own = fixed[me - 1] != NOROLE ? fixed[me - 1] : table[me - 1];
                EXPECT_EQ(env.om->GetMyRole(), own) << c.name << " " << SideName(side) << " me " << me;
            }
        }
}

TEST(OppModelRoles, UnknownUniformNumberHasNoRole)
{
    OppModelEnv env;
    PlaceScene(env, kBase, Vector2f(0, 0), 2);
    // Numbers 0 and 11 fall outside the nine slots and yield NOROLE.
    env.wm->mGameState.unum = 0;
    EXPECT_EQ(env.om->GetMyRole(), NOROLE);
    env.wm->mGameState.unum = 11;
    EXPECT_EQ(env.om->GetMyRole(), NOROLE);
}

TEST(OppModelRoles, FallenCentreForwardKeepsRoleButIsTakenOver)
{
    for (TTeamIndex side : {TI_LEFT, TI_RIGHT})
    {
        // kick-off: 2 nearest the ball, lying on the ground (head not seen)
        OppModelEnv env(side);
        // SetMe cleared vo_loc_num, so team-mate 2's head counts as unseen. It keeps CF in the
        // table, while robot 3 is expected to take over.
        PlaceScene(env, kBase, Vector2f(0, 0), 3);
        env.om->UpdateMateRole(0, NOROLE);
        EXPECT_EQ(env.om->mRole[1], CF);
        EXPECT_EQ(env.om->GetMyRole(), SF);
        EXPECT_TRUE(env.om->ShouldIChangeMyRoleToCF()) << SideName(side);

        // standing again: head and a foot seen, head high
        env.wm->vo_loc_num[TEAMMATE_2_HEAD] = 1;
        env.wm->vo_loc_num[TEAMMATE_2_LF] = 1;
        // With its head seen at height 0.5, team-mate 2 counts as standing, so there is no
        // takeover.
        env.SetLocal(TEAMMATE_2_HEAD, 2, 2, 0.5f);
        EXPECT_FALSE(env.om->ShouldIChangeMyRoleToCF()) << SideName(side);
    }
}

TEST(OppModelRoles, ChangeToCentreForwardNeedsBallAheadAndFreeWay)
{
    struct Case
    {
        const char* name;
        Vector2f ball, cf; // torso frame
        bool change;
    };
    // Team-mate 2's head is unseen in every case. A change is expected only with the ball ahead of
    // the robot and team-mate 2 neither on the robot's way nor just past the ball.
    const std::vector<Case> cases = {
        {"fallen, ball ahead, way free", {2, 3}, {2, 2}, true},
        {"ball behind", {2, -3}, {2, -2}, false},
        {"fallen player on my way", {0, 2}, {0.1f, 1.2f}, false},
        {"fallen player at the ball", {0, 2}, {0.1f, 2.3f}, false},
    };
    for (const Case& c : cases)
    {
        OppModelEnv env;
        env.SetMe(3, Vector2f(-3, 2));
        env.SetLocal(BALL, c.ball.x(), c.ball.y());
        env.SetMateLocal(2, c.cf.x(), c.cf.y());
        EXPECT_EQ(env.om->ShouldIChangeMyRoleToCF(), c.change) << c.name;
    }
    // Team-mate 2 stays unplaced here, so the robot is nearest the ball itself, at 0.5 m.
    OppModelEnv env; // I am nearest to the ball myself
    env.SetMe(3, Vector2f(-3, 2));
    env.SetLocal(BALL, 0, 0.5f);
    EXPECT_FALSE(env.om->ShouldIChangeMyRoleToCF());
}

TEST(OppModelRoles, RoleIdsAndTrace)
{
    OppModelEnv env;
    // Robot 1 is nearest the ball, so the table matches "goalkeeper nearest": no GK entry, 1 CF,
    // 2, 3, 4 and 7 SF, and 9 SB2.
    PlaceScene(env, kBase, Vector2f(-9.6f, 0.2f), 1); // goalkeeper nearest
    env.om->UpdateMateRole(0, NOROLE);

    struct Case
    {
        RobotRole role;
        std::vector<int> ids;
    };
    const std::vector<Case> cases = {
        {GK, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {CF, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {SF, {2, 3, 4, 7, 0, 0, 0, 0, 0}},
        {SB2, {9, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        int ids[9];
        testing::internal::CaptureStdout();
        // ids gets the matching numbers in order, then zeros, and the count of non-zero entries is
        // returned. The trace prints a header line and then all nine entries, zeros included, with
        // no final newline.
        const int count = env.om->GetRoleIDs(c.role, ids);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::vector<int>(ids, ids + 9), c.ids);
        int expectedCount = 0;
        std::string expectedOut = "*********************DS:\n";
        for (int n : c.ids)
        {
            expectedCount += n != 0;
            expectedOut += " " + std::to_string(n);
        }
        EXPECT_EQ(count, expectedCount);
        EXPECT_EQ(out, expectedOut);
    }
}

} // namespace
