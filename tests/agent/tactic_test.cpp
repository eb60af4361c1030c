/*
 * Tests the Tactic node's frame and its decision predicates. The frame tests cover start values,
 * linking to the world and opponent models, startup failing without them, MAP's parameter types
 * and the opponent goal posts. The predicates are ShouldShoot, ShouldShoot2, ShouldDribble and
 * ShouldAstar, each run for both sides through TacticEnv. TacticEnv places things in the robot's
 * torso frame or in left-team coordinates, so one set of cases covers the mirrored right team.
 */
#include "tests/agent/tactic_testenv.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <typeinfo>

namespace
{
using orvextest::Capture;

TEST(TacticFrame, StartValues)
{
    Tactic t;
    // An unlinked tactic has no models, a clear kick-in flag, no intercept priorities and a zero
    // follow point.
    EXPECT_FALSE(t.mWM);
    EXPECT_FALSE(t.mOppModel);
    EXPECT_FALSE(t.inleftflag);
    EXPECT_TRUE(t.mInterceptPrior.empty());
    EXPECT_VEC2_NEAR(t.FollowInPos, 0, 0, 0);
}

TEST(TacticFrame, LinksBothModelsAndReleasesOnlyTheWorldModel)
{
    TacticEnv env;
    ASSERT_TRUE(env.tactic);
    EXPECT_EQ(env.tactic->mWM, env.wm);
    EXPECT_EQ(env.tactic->mOppModel, env.om);
    // Unlink drops the world model but keeps the opponent model pointer.
    env.tactic->Unlink();
    EXPECT_FALSE(env.tactic->mWM);
    EXPECT_EQ(env.tactic->mOppModel, env.om);
}

// A tactic node placed in an agent directory holding only the named nodes.
void LinkWith(bool worldModel)
{
    TacticEnv env;
    boost::shared_ptr<zeitgeist::CoreContext> ctx = env.core->CreateContext();
    // Without the world model OnLink stops at mWM; with it, it stops at mOppModel, since nothing
    // under orvex7 is an opponent model.
    if (worldModel) ctx->New("orvex/WorldModel", "/sys/server/orvex7/worldmodel");
    ctx->New("orvex/Tactic", "/sys/server/orvex7/tactic");
}

TEST(TacticFrameDeathTest, MissingModelStopsStartUp)
{
    // The threadsafe style re-runs the test binary for the child process instead of forking the
    // current state, as gtest advises when threads may exist.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(LinkWith(false), testing::ExitedWithCode(EXIT_FAILURE),
                "\\(agent/tactic\\) OnLink: assertion failed: mWM");
    EXPECT_EXIT(LinkWith(true), testing::ExitedWithCode(EXIT_FAILURE),
                "\\(agent/tactic\\) OnLink: assertion failed: mOppModel");
}

TEST(TacticFrame, MapHoldsTheSkillParameterType)
{
    // MAP turns a double argument into a float parameter for ACTION_BLOCK, while float and int
    // arguments keep their own types.
    const ActionPair block = MAP(ACTION_BLOCK, 1.0);
    EXPECT_EQ(block.first, ACTION_BLOCK);
    ASSERT_EQ(block.second.type(), typeid(float));
    EXPECT_EQ(boost::any_cast<float>(block.second), 1.0f);
    EXPECT_EQ(boost::any_cast<float>(MAP(ACTION_BLOCK, -1.0).second), -1.0f);
    EXPECT_EQ(MAP(ACTION_BLOCK, -1.0f).second.type(), typeid(float));
    EXPECT_EQ(MAP(ACTION_KICK, -2).second.type(), typeid(int));
    EXPECT_EQ(MAP(ACTION_WALK_TO, WalkToParam()).second.type(), typeid(WalkToParam));
}

TEST(TacticFrame, OpponentGoalPosts)
{
    // TI_NONE gets the same posts as the left team; the right team gets GOAL_2_L then GOAL_1_L.
    const struct
    {
        TTeamIndex side;
        VisionObject g1, g2;
    } cases[] = {{TI_LEFT, GOAL_1_R, GOAL_2_R}, {TI_NONE, GOAL_1_R, GOAL_2_R}, {TI_RIGHT, GOAL_2_L, GOAL_1_L}};
    TacticEnv env;
    for (const auto& c : cases)
    {
        env.wm->mGameState.team_index = c.side;
        // Both outputs start at a flag so an unwritten one fails the check.
        VisionObject g1 = FLAG_1_L, g2 = FLAG_1_L;
        env.tactic->GetOppGoal(g1, g2);
        EXPECT_EQ(g1, c.g1) << c.side;
        EXPECT_EQ(g2, c.g2) << c.side;
    }
}

class TacticPredicate : public testing::TestWithParam<TTeamIndex>
{
protected:
    // The env is built for the side the test is instantiated with.
    TacticPredicate() : env(GetParam()) {}
    TacticEnv env;
};

INSTANTIATE_TEST_SUITE_P(BothSides, TacticPredicate, testing::Values(TI_LEFT, TI_RIGHT),
                         [](const testing::TestParamInfo<TTeamIndex>& i) { return std::string(SideName(i.param)); });

TEST_P(TacticPredicate, ShouldShootByPostDistance)
{
    const struct
    {
        float d1, d2;
        float oppDist; // torso distance of opponent 1; 0 for none
        bool shoot;
    } cases[] = {
        {2.5f, 2.5f, 0, false}, {3, 6, 0, true},    {6, 3, 0, true},     {6, 7, 0, false},
        {2.4f, 3, 0, false},    {3, 6, 0.5f, false}, {3, 6, 0.6f, true},
    };
    VisionObject g1, g2;
    env.tactic->GetOppGoal(g1, g2);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.d1 << " " << c.d2 << " " << c.oppDist);
        env.ClearOpponents();
        // The posts lie along (-0.6, 0.8) and (0.6, 0.8), unit vectors, so d1 and d2 are exact
        // torso distances. For {3, 6} the posts sit at (-1.8, 2.4) and (3.6, 4.8). Distances 3 and
        // 6 shoot, 2.5 and 2.5 or 6 and 7 do not, and an opponent 0.5 m away vetoes while 0.6 m
        // does not.
        env.SetLocal(g1, -0.6f * c.d1, 0.8f * c.d1, 0.4f);
        env.SetLocal(g2, 0.6f * c.d2, 0.8f * c.d2, 0.4f);
        if (c.oppDist > 0) env.OppAt(1, 0, c.oppDist);
        EXPECT_EQ(env.tactic->ShouldShoot(), c.shoot);
    }
}

TEST_P(TacticPredicate, ShouldShoot2AtTheDefenceBoundary)
{
    // the region of radius r ends r - 10.5 along the field; depth 0.25 beyond
    // it counts as not at the boundary
    const struct
    {
        int unum;
        float r;
    } radii[] = {{1, 3}, {5, 11}, {6, 5}, {2, 20}, {9, 20}};
    for (const auto& c : radii)
    {
        SCOPED_TRACE(c.unum);
        env.ClearOpponents();
        env.PlaceMe(c.unum, -10, 0);
        // The shifts are fractions of r. For unum 1 and r 3 the edge is at -7.5, a ball within
        // 0.45 m of it shoots, and one 0.75 m off does not.
        const float edge = c.r - 10.5f;
        for (float shift : {0.0f, 0.15f, -0.15f})
        {
            env.SetBall(edge + shift * c.r, 0);
            EXPECT_TRUE(env.tactic->ShouldShoot2()) << shift;
        }
        for (float shift : {0.25f, -0.25f})
        {
            env.SetBall(edge + shift * c.r, 0);
            EXPECT_FALSE(env.tactic->ShouldShoot2()) << shift;
        }
        // an opponent at hand vetoes
        env.SetBall(edge, 0);
        // Opponent 4 at torso (0.3, 0.3) vetoes the otherwise accepted ball at the edge.
        env.OppAt(4, 0.3f, 0.3f);
        EXPECT_FALSE(env.tactic->ShouldShoot2());
    }
}

TEST_P(TacticPredicate, ShouldShoot2WithAReceiverFartherUp)
{
    env.PlaceMe(1, -10, 0);
    env.SetBall(-5, 0); // depth -0.83 in the 3 m region
    // unplaced team-mates (the filler) are no receivers on either side
    EXPECT_FALSE(env.tactic->ShouldShoot2());
    // Team-mate 4 at x -10.5 stands behind the robot at -10; team-mate 5 at -9.9 is ahead, which
    // turns the answer to true.
    env.SetMate(4, -10.5f, 3); // behind me
    EXPECT_FALSE(env.tactic->ShouldShoot2());
    env.SetMate(5, -9.9f, -3);
    EXPECT_TRUE(env.tactic->ShouldShoot2());
    env.OppAt(2, -0.4f, 0.3f);
    EXPECT_FALSE(env.tactic->ShouldShoot2());
}

TEST_P(TacticPredicate, ShouldShoot2WithoutAUniformNumber)
{
    env.PlaceMe(1, -10, 0);
    env.SetMate(5, -5, 0);
    env.SetBall(-7.5f, 0);
    ASSERT_TRUE(env.tactic->ShouldShoot2());
    // Numbers 0, 10 and -1 all give false, while the ASSERT above shows the same scene shoots with
    // number 1.
    for (int unum : {0, 10, -1})
    {
        env.wm->mGameState.unum = unum;
        EXPECT_FALSE(env.tactic->ShouldShoot2()) << unum;
    }
}

TEST_P(TacticPredicate, ShouldDribbleAlongTheLane)
{
    const struct
    {
        const char* name;
        float ballX;       // left-team ball stop point (ballX, 0)
        float dir;         // left-team direction, degrees
        float oppX, oppY;  // left-team opponent; oppX 99 for none
        float oppZ;
        bool dribble;
    } cases[] = {
        {"free lane", 0, 0, 99, 0, 0.35f, true},
        {"opponent 1 m ahead", 0, 0, 1, 0, 0.35f, false},
        {"opponent on the ball", 0, 0, 0.1f, 0.1f, 0.35f, false},
        {"opponent beside the lane", 0, 0, 1, 0.3f, 0.35f, true},
        {"opponent beyond the lane", 0, 0, 2.3f, 0, 0.35f, true},
        {"opponent below the ground", 0, 0, 1, 0, -0.1f, true},
        {"lane to the left", 0, 90, 0, 1, 0.35f, false},
        {"lane to the left, opponent ahead", 0, 90, 1, 0, 0.35f, true},
        {"deep in the opponent half", 4.5f, 0, 5.5f, 0, 0.35f, true},
        {"at 4 m the lane still counts", 4, 0, 5, 0, 0.35f, false},
    };
    // In these cases an opponent straight ahead within the lane blocks, one beside it, beyond it
    // or below the ground does not, and at x 4 the lane still counts while at 4.5 it does not.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        env.ClearOpponents();
        env.SetBall(c.ballX, 0);
        if (c.oppX != 99)
        {
            env.SetOpp(3, c.oppX, c.oppY);
            // Opponent number 3 is array index 2; the height is overwritten after placement to
            // test the ground check.
            env.wm->mOpponentPos[2].z() = c.oppZ;
        }
        EXPECT_EQ(env.tactic->ShouldDribble(c.dir), c.dribble); // left-team angle on both sides
    }
}

TEST_P(TacticPredicate, ShouldAstarWhenAnOpponentBlocksTheWay)
{
    // Capture silences the trace lines the detour search prints.
    Capture quiet;
    env.PlaceMe(2, 0, 0);
    env.SetBall(2, 0);
    EXPECT_FALSE(env.tactic->ShouldAstar());
    // Opponent 1 at (1, 0) stands halfway between the robot and the ball at (2, 0).
    env.SetOpp(1, 1, 0);
    EXPECT_TRUE(env.tactic->ShouldAstar());
}
} // namespace
