#include "tests/agent/tactic_testenv.h"

#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <string>

namespace
{
using orvextest::Capture;

// Scenes are written for the left-hand team and mirrored for the right;
// the robot stands at (0, 0) facing the attack, so the opponent posts are
// at (-1.05, 10.5) and (1.05, 10.5) in its torso frame on both sides.
class BallAction : public testing::TestWithParam<TTeamIndex>
{
protected:
    BallAction() : env(GetParam()) { env.PlaceMe(2, 0, 0); }

    // A shoot far from its target: the kick latch is clear afterwards.
    void ClearKickLatch()
    {
        env.BallAt(0, 3);
        EXPECT_EQ(env.tactic->Shoot(Vector2f(0, 0), Vector2f(0, 0)).first, ACTION_WALK_TO);
    }

    TacticEnv env;
};

INSTANTIATE_TEST_SUITE_P(BothSides, BallAction, testing::Values(TI_LEFT, TI_RIGHT),
                         [](const testing::TestParamInfo<TTeamIndex>& i) { return std::string(SideName(i.param)); });

struct ApproachCase
{
    const char* name;
    float meX, meY;     // left-team position of the robot
    float ballX, ballY; // torso-frame ball
    float tx, ty;       // expected target
    float dx, dy;       // expected direction
};

// A walk-to pair of an approach: target, direction and type as expected,
// no body angle, torso frame.
void ExpectApproach(const WalkToParam& w, const ApproachCase& c, eWalkToType type)
{
    EXPECT_VEC2_NEAR(w.TgtPnt, c.tx, c.ty, 1e-4f);
    EXPECT_VEC2_NEAR(w.DirVec, c.dx, c.dy, 1e-4f);
    EXPECT_EQ(w.type, type);
    EXPECT_EQ(w.DirAng, 0);
    EXPECT_FALSE(w.UseWorldInf);
}

TEST_P(BallAction, DribbleTargets)
{
    const float d = 0.065f / std::sqrt(2.0f);
    const ApproachCase cases[] = {
        {"ball ahead, forward axis in the sector", 0, 0, 0.05f, 0.3f, -0.015f, 0.61f, 0, 1},
        {"ball on the forward axis: diagonal side offset", 0, 0, 0, 0.3f, -d, 0.61f - d, 0, 1},
        {"ball ahead but off the axis moves 0.1", 0, 0, 0.1f, 0.5f, 0.035f, 0.41f, 0, 1},
        {"ball beside and behind: aims at (-0.15, 0.05)", 0, 0, 0.2f, 0.05f, -0.085f, -0.14f, 0, 1},
        {"ball centred and behind: aims at (0.3, -0.25)", 0, 0, 0.05f, 0, 0.235f, -0.44f, 0, 1},
        {"forward axis outside the sector: approach along it", 0, 0, 3, 1, 2.99584f, 0.89923f, -3, 9.4f},
        {"near the goal line off centre: ball point kept", 9, 2, 0.05f, 0.3f, -0.07775f, 0.14506f, 1.95f, 1.2f},
        {"at the goal mouth: posts moved 3 m out", 10.2f, 0, 0.3f, 0.5f, 0.235f, 0.41f, 0, 1},
    };
    for (const ApproachCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        env.PlaceMe(2, c.meX, c.meY);
        env.BallAt(c.ballX, c.ballY);
        ExpectApproach(WalkOf(env.tactic->Dribble()), c, WALK_TO_DRIBBLE);
    }
}

TEST_P(BallAction, DribbleSectorWindowIsUnwrapped)
{
    env.BallAt(3, 1);
    const WalkToParam w = WalkOf(env.tactic->Dribble());
    EXPECT_VEC2_NEAR(w.ErrBnd, -5.6084f, 5.9808f, 2e-3f);
}

TEST_P(BallAction, DribbleUnseenBallUsesItsWorldPosition)
{
    env.BallAt(0.05f, 0.3f);
    env.SetLocal(BALL, 5, 5); // stale torso entry
    env.wm->vo_loc_num[BALL] = 0;
    EXPECT_VEC2_NEAR(WalkOf(env.tactic->Dribble()).TgtPnt, -0.015f, 0.61f, 1e-4f);
}

TEST_P(BallAction, DribbleStepsAroundAnOpponentOnTheWay)
{
    env.BallAt(0, 2);
    env.OppAt(1, 0, 1);
    Capture one;
    env.wm->mOpponentPos[0].z() = 0.35f;
    env.om->Astar();
    const std::string once = one.Out();
    one.Clear();
    const WalkToParam w = WalkOf(env.tactic->Dribble());
    // the two neighbour points beside the opponent tie; the later one wins
    EXPECT_VEC2_NEAR(w.TgtPnt, -0.8f, 0.8f, 1e-4f);
    EXPECT_VEC2_NEAR(w.DirVec, 0, 2, 1e-6f);
    EXPECT_EQ(w.type, WALK_TO_POINT);
    EXPECT_VEC2_NEAR(w.ErrBnd, -4, 4, 0);
    ASSERT_FALSE(once.empty());
    EXPECT_EQ(one.Out(), once + once); // asked twice, printed twice
}

TEST_P(BallAction, ShootTargets)
{
    const ApproachCase cases[] = {
        {"ball ahead: ball point kept", 0, 0, 0.05f, 0.3f, -0.025f, 0.09f, -0.05f, 10.2f},
        {"ball beside and behind: aims at (-0.05, 0.05)", 0, 0, 0.2f, 0.05f, 0.025f, -0.16f, 0.05f, 10.45f},
        {"ball centred and behind: aims at (0.2, -0.35)", 0, 0, 0.05f, 0, 0.125f, -0.56f, -0.2f, 10.85f},
    };
    for (const ApproachCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        env.BallAt(c.ballX, c.ballY);
        // the direction is the middle one, though the target was built along (0, 1)
        ExpectApproach(WalkOf(env.tactic->Shoot(Vector2f(0, 0), Vector2f(0, 0))), c, WALK_TO_KICK);
    }
}

TEST_P(BallAction, ShootZeroVectorChoosesTheGoalMouth)
{
    env.BallAt(0.05f, 0.3f);
    const Vector2f mouth(-0.05f, 10.2f); // middle of the goal mouth narrowed at both posts
    EXPECT_VEC2_NEAR(WalkOf(env.tactic->Shoot(Vector2f(0, 0), Vector2f(0, 0))).DirVec, mouth.x(), mouth.y(), 1e-4f);
    EXPECT_VEC2_NEAR(WalkOf(env.tactic->Shoot(Vector2f(-1, 1), Vector2f(0, 0))).DirVec, mouth.x(), mouth.y(), 1e-4f);
    EXPECT_VEC2_NEAR(WalkOf(env.tactic->Shoot(Vector2f(0, 0), Vector2f(1, 1))).DirVec, mouth.x(), mouth.y(), 1e-4f);

    // a given sector is taken, in either order
    for (bool swapped : {false, true})
    {
        const Vector2f a(-1, 1), b(1, 1);
        const WalkToParam w = WalkOf(swapped ? env.tactic->Shoot(b, a) : env.tactic->Shoot(a, b));
        EXPECT_VEC2_NEAR(w.DirVec, 0, 1, 1e-6f);
        EXPECT_VEC2_NEAR(w.ErrBnd, -45, 45, 1e-3f);
    }
}

TEST_P(BallAction, ShootKickLatch)
{
    ClearKickLatch();
    env.wm->ReachedDesiredPos = false;
    env.BallAt(0.075f, 0.23f); // target (0, 0.02)
    EXPECT_VEC2_NEAR(WalkOf(env.tactic->Shoot(Vector2f(0, 0), Vector2f(0, 0))).TgtPnt, 0, 0.02f, 1e-5f);

    env.wm->ReachedDesiredPos = true;
    EXPECT_EQ(KickOf(env.tactic->Shoot(Vector2f(0, 0), Vector2f(0, 0))), 0);

    // kicking does not clear the latch; it holds while the target is near
    env.wm->ReachedDesiredPos = false;
    env.BallAt(0.075f, 0.25f); // |target| 0.04
    EXPECT_EQ(KickOf(env.tactic->Shoot(Vector2f(0, 0), Vector2f(0, 0))), 0);
    env.BallAt(-0.075f, 0.25f);
    EXPECT_EQ(KickOf(env.tactic->Shoot(Vector2f(0, 0), Vector2f(0, 0))), -1);

    // one latch per process: another tactic node kicks too
    TacticEnv other(GetParam());
    other.PlaceMe(2, 0, 0);
    other.BallAt(0.075f, 0.25f);
    EXPECT_EQ(KickOf(other.tactic->Shoot(Vector2f(0, 0), Vector2f(0, 0))), 0);

    env.BallAt(0.075f, 0.27f); // |target| 0.06 clears it
    EXPECT_EQ(env.tactic->Shoot(Vector2f(0, 0), Vector2f(0, 0)).first, ACTION_WALK_TO);
    env.BallAt(0.075f, 0.25f);
    EXPECT_EQ(env.tactic->Shoot(Vector2f(0, 0), Vector2f(0, 0)).first, ACTION_WALK_TO);
}

TEST_P(BallAction, ShootNeverKicksOnAnUnknownTarget)
{
    ClearKickLatch();
    env.wm->ReachedDesiredPos = true;
    env.BallAt(0.075f, 0.23f);
    EXPECT_EQ(KickOf(env.tactic->Shoot(Vector2f(0, 0), Vector2f(0, 0))), 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    env.SetLocal(BALL, nan, nan);
    const ActionPair p = env.tactic->Shoot(Vector2f(0, 0), Vector2f(0, 0));
    EXPECT_EQ(p.first, ACTION_WALK_TO);
    EXPECT_TRUE(FinitePair(p));
    ClearKickLatch();
}

TEST_P(BallAction, PassGoesLeft)
{
    env.BallAt(-0.17f, 0.02f);
    env.wm->ReachedDesiredPos = false;
    WalkToParam w = WalkOf(env.tactic->Pass());
    EXPECT_VEC2_NEAR(w.TgtPnt, 0.01f, 0.02f, 1e-6f);
    EXPECT_VEC2_NEAR(w.DirVec, 0, 1, 0);
    EXPECT_VEC2_NEAR(w.ErrBnd, -4, 4, 0);
    EXPECT_EQ(w.type, WALK_TO_KICK);

    env.wm->ReachedDesiredPos = true;
    EXPECT_EQ(KickOf(env.tactic->Pass()), -2);

    env.BallAt(0, 0.5f);
    EXPECT_VEC2_NEAR(WalkOf(env.tactic->Pass()).TgtPnt, 0.18f, 0.5f, 1e-6f);
}

// Side forwards 2 (nearer the left touch line) and 3, a team-mate 5 at
// the ball, the ball 5 m in front of our goal line.
class AssistFollow : public BallAction
{
protected:
    void Scene(int me)
    {
        env.PlaceMe(me, me == 2 ? -5 : -5.2f, me == 2 ? 6 : -6);
        env.SetMate(2, -5, 6);
        env.SetMate(3, -5.2f, -6);
        env.SetMate(5, -5.5f, 0.5f);
        env.wm->mTeammateLocalPos[me - 1] = Vector3f(0, 0, 0);
        for (RobotRole& r : env.om->mRole) r = NOROLE;
        env.om->mRole[1] = env.om->mRole[2] = SF;
        env.SetBall(-5.5f, 0);
    }
    Vector2f Expected(float x, float y) { return env.ToLocal(env.W(x, y)); }
};

INSTANTIATE_TEST_SUITE_P(BothSides, AssistFollow, testing::Values(TI_LEFT, TI_RIGHT),
                         [](const testing::TestParamInfo<TTeamIndex>& i) { return std::string(SideName(i.param)); });

TEST_P(AssistFollow, SideForwardsFollowBehindTheBall)
{
    Capture quiet;
    const float h = 2.4f * 0.7071068f;
    struct
    {
        int me;
        bool kickIn;
        float x, y; // expected left-team follow point
    } cases[] = {
        {3, false, -7.0f, 0},    // second side forward: 1.5 m straight behind
        {2, false, -5.5f - h, h}, // first: 2.4 m behind and to the left
        {3, true, -7.1f, 0},      // after a kick-in: 1.6 m
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.me);
        Scene(c.me);
        env.tactic->inleftflag = c.kickIn;
        const WalkToParam w = WalkOf(env.tactic->Assist());
        const Vector2f e = Expected(c.x, c.y);
        EXPECT_VEC2_NEAR(w.TgtPnt, e.x(), e.y(), 2e-3f);
        EXPECT_EQ(w.type, WALK_TO_POINT);
        EXPECT_VEC2_NEAR(w.ErrBnd, -4, 4, 0);
        EXPECT_FALSE(env.tactic->inleftflag);
    }
}

TEST_P(BallAction, AssistLeavesTheShootingLane)
{
    struct
    {
        float ballX;
        const char* line;
        float tx, ty;
    } cases[] = {
        {0.75f, "Go Left~~~~~~~~~~~~~~~~~~~~~~\n", -2.24396f, -1.48931f},
        {-0.75f, "Go Right~~~~~~~~~~~~~~~~~~~~~~\n", 2.24396f, -1.48931f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        env.PlaceMe(2, 0, 0);
        env.BallAt(c.ballX, -1.299f);
        env.MateAt(5, c.ballX, -1.299f); // the player at the ball
        Capture out;
        const WalkToParam w = WalkOf(env.tactic->Assist());
        EXPECT_NE(out.Out().find(c.line), std::string::npos) << out.Out();
        EXPECT_VEC2_NEAR(w.TgtPnt, c.tx, c.ty, 1e-3f);
        EXPECT_VEC2_NEAR(w.DirVec, c.ballX, -1.299f, 1e-6f);
    }
}

TEST_P(BallAction, AssistFarFromTheBallStepsAlongTheField)
{
    struct
    {
        float meX, ballX;
        float ty; // a point 1 m ahead or behind in the torso frame
    } cases[] = {{-9, -5, 1}, {-1, -5, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.meX);
        env.PlaceMe(4, c.meX, 0.5f);
        env.SetMate(5, c.ballX - 0.3f, 0); // at the ball
        env.SetMate(6, c.ballX - 1.5f, 0); // nearest the support point
        env.SetBall(c.ballX, 0);
        Capture quiet;
        const WalkToParam w = WalkOf(env.tactic->Assist());
        EXPECT_VEC2_NEAR(w.TgtPnt, 0, c.ty, 1e-5f);
    }
}

TEST_P(BallAction, AssistTakesOverFromAFallenPlayerAtTheBall)
{
    // team-mate 5 (unseen, so taken as fallen) stands 0.5 m past the ball,
    // which lies 1 m ahead of me; I am nearest to the support point
    const struct
    {
        float meX;
        eWalkToType type; // near enough to shoot, else dribble
    } cases[] = {{6, WALK_TO_KICK}, {4, WALK_TO_DRIBBLE}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.meX);
        env.PlaceMe(3, c.meX, 0);
        env.BallAt(0, 1);
        env.MateAt(5, 0, 1.5f);
        Capture quiet;
        EXPECT_EQ(WalkOf(env.tactic->Assist()).type, c.type);
    }
}

struct DegenerateCase
{
    const char* name;
    std::function<void(TacticEnv&)> setup;
    std::function<ActionPair(Tactic&)> act;
    bool error693;
    bool checkWalk; // target and direction as worked out
    float tx, ty, dx, dy;
};

TEST_P(BallAction, DegenerateGeometryGivesFinitePairs)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float d = 0.075f / std::sqrt(2.0f);
    VisionObject g1, g2;
    env.tactic->GetOppGoal(g1, g2);
    auto dribble = [](Tactic& t) { return t.Dribble(); };
    auto shoot = [](Tactic& t) { return t.Shoot(Vector2f(0, 0), Vector2f(0, 0)); };
    auto pass = [](Tactic& t) { return t.Pass(); };
    auto samePosts = [g1, g2](TacticEnv& e) {
        e.SetLocal(g1, 0.5f, 4);
        e.SetLocal(g2, 0.5f, 4);
    };
    auto ballAt = [](float x, float y) { return [x, y](TacticEnv& e) { e.BallAt(x, y); }; };
    auto ballUnknown = [nan](TacticEnv& e) { e.SetLocal(BALL, nan, nan); };
    // ball point on a post: the zero edge counts as the forward direction
    const DegenerateCase cases[] = {
        {"dribble, ball on a post", ballAt(-1.05f, 10.5f), dribble, false, true, -1.24f, 10.435f, 1.05f, 0},
        {"shoot, ball on the narrowed post", ballAt(-0.8f, 10.5f), shoot, false, true, -1.01f, 10.425f, 0.8f, 0},
        // coinciding posts: both edges are the first post minus the ball
        {"dribble, coinciding posts", samePosts, dribble, true, true, 0.00158f, 2.29920f, 0.5f, 1.5f},
        {"shoot, coinciding posts", samePosts, shoot, false, true, 0.02183f, 1.77808f, 0.5f, 2},
        {"shoot, opposite edges: zero middle direction", ballAt(0, 1),
         [](Tactic& t) { return t.Shoot(Vector2f(-1, 0), Vector2f(1, 0)); }, false, true, -d, 0.79f - d, 0, 1},
        {"dribble, ball at the torso", ballAt(0, 0), dribble, false, true, -0.185f, -0.44f, 0, 1},
        {"pass, ball at the torso", ballAt(0, 0), pass, false, true, 0.18f, 0, 0, 1},
        {"assist, ball on the goal point",
         [g1, g2](TacticEnv& e) {
             e.SetLocal(g1, -1, 1);
             e.SetLocal(g2, 1, 1);
             e.BallAt(0, 1);
         },
         [](Tactic& t) { return t.Assist(); }, false, false, 0, 0, 0, 0},
        {"dribble, ball unknown", ballUnknown, dribble, false, false, 0, 0, 0, 0},
        {"shoot, ball unknown", ballUnknown, shoot, false, false, 0, 0, 0, 0},
        {"pass, ball unknown", ballUnknown, pass, false, false, 0, 0, 0, 0},
    };
    for (const DegenerateCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        env.PlaceMe(2, 0, 0);
        env.ClearOpponents();
        env.wm->ReachedDesiredPos = false;
        env.BallAt(0, 2);
        c.setup(env);
        Capture out;
        const ActionPair p = c.act(*env.tactic);
        EXPECT_TRUE(FinitePair(p));
        EXPECT_EQ(out.Out().find("Error tactic 693\n") != std::string::npos, c.error693) << out.Out();
        EXPECT_EQ(out.Out().find("Go "), std::string::npos) << out.Out();
        if (!c.checkWalk) continue;
        const WalkToParam w = WalkOf(p);
        EXPECT_VEC2_NEAR(w.TgtPnt, c.tx, c.ty, 1e-4f);
        EXPECT_VEC2_NEAR(w.DirVec, c.dx, c.dy, 1e-4f);
    }
}
} // namespace
