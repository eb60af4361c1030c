/*
 * Tests the opponent model's positional helpers: the keeper's block point, the marking point, the
 * clearing and passing sectors, and the one-step detour. Each case runs on both team sides. Every
 * case builds a fresh OppModelEnv, places the ball, posts, players and the robot, and calls one
 * model method. It compares the vector result within a tolerance and, where the method prints
 * tracing lines, captures standard output and pins it too. World scenes are written in left-team
 * coordinates and converted with env.W for the right team, while torso-frame results are compared
 * unconverted, so each expectation is written once.
 */
#include "oppmodel_testutil.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace
{

// Running every case on TI_RIGHT as well checks that the model's mirroring of the right team gives
// the same torso-frame results and mirrored world results.
const TTeamIndex kSides[] = {TI_LEFT, TI_RIGHT};

// Keeps, in order, the lines of text that begin with prefix; a line shorter than the prefix
// compares unequal and is dropped, a last line without a newline is still read, and empty text
// gives an empty vector.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
}

// ---------------------------------------------------------------- keeper stand point

TEST(OppModelBlockPos, BetweenBallAndGoalMouth)
{
    // Ball, posts and expected point are all in the torso frame, so the expectation is the same on
    // both sides.
    struct Case
    {
        const char* name;
        Vector2f ball, first, second; // torso frame
        Vector2f expected;
    };
    const std::vector<Case> cases = {
        {"3 m and 4 m from the posts", {0, 0}, {0, -3}, {4, 0}, {1.1f, -1.1f}},
        {"0.5 m from a post: beyond the ball", {0, 0}, {0, -0.5f}, {2, -0.5f}, {-0.145521f, 0.186380f}},
        {"equal distances", {0, 0}, {-1, -1}, {1, -1}, {0, -0.434315f}},
        {"ball on a post", {1, 1}, {1, 1}, {3, 1}, {0.6f, 1}},
    };
    // Each case gets a fresh env so no state carries from one call to the next.
    for (TTeamIndex side : kSides)
        for (const Case& c : cases)
        {
            OppModelEnv env(side);
            env.SetLocal(BALL, c.ball.x(), c.ball.y());
            // The left team gets the _L posts and the right team the _R posts, with GOAL_2_L
            // paired against GOAL_1_R, so first names the mirrored post on each side.
            env.SetLocal(side == TI_RIGHT ? GOAL_1_R : GOAL_2_L, c.first.x(), c.first.y());
            env.SetLocal(side == TI_RIGHT ? GOAL_2_R : GOAL_1_L, c.second.x(), c.second.y());
            // GetBlockPos prints one line, a row of plus signs followed by the first post's torso
            // coordinates; for the first case that is the plus signs then "0 -3".
            testing::internal::CaptureStdout();
            const Vector2f p = env.om->GetBlockPos();
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_VEC2_NEAR(p, c.expected.x(), c.expected.y(), 1e-5) << c.name << " " << SideName(side);
            std::ostringstream line;
            line << "+++++++++++++++++++" << c.first.x() << " " << c.first.y() << "\n";
            EXPECT_EQ(out, line.str());
        }
}

// ---------------------------------------------------------------- marking point

TEST(OppModelDefendPos, MarksTheOpponentNearestTheBall)
{
    // ratio and minradius are passed straight to GetDefendPos; expected is in left coordinates and
    // converted per side.
    struct Case
    {
        const char* name;
        TPlayMode mode;
        Vector2f opp, ball;
        bool mateOnPath;
        float ratio, minradius;
        Vector2f expected; // left coordinates
    };
    // In PlayOn with a free path the robot marks 0.5 m goal-side of the opponent ((-5, 2) gives
    // (-5.5, 2)); a team-mate on the path or any other play mode gives the farther point (-7.5,
    // 1.2) instead.
    const std::vector<Case> cases = {
        {"attacking, my path free: close marking", PM_PlayOn, {-5, 2}, {-4.6f, 2}, false, 0.6f, 2, {-5.5f, 2}},
        {"attacking, team-mate on my path", PM_PlayOn, {-5, 2}, {-4.6f, 2}, true, 0.6f, 2, {-7.5f, 1.2f}},
        {"not attacking", PM_KickIn_Right, {-5, 2}, {-4.6f, 2}, false, 0.6f, 2, {-7.5f, 1.2f}},
        {"inside the minimum radius", PM_KickIn_Right, {-5, 2}, {-4.6f, 2}, false, 0.6f, 5,
         {-5.857617f, 1.856953f}},
        {"3 m from goal pushed to 5 m", PM_KickIn_Right, {-5, 0}, {-4.6f, 0}, false, 0.6f, 5, {-5.5f, 0}},
        {"no way from the goal centre", PM_KickIn_Right, {-5, 0}, {-4.6f, 0}, false, 0, 5, {-5.5f, 0}},
        {"target at the goal centre", PM_KickIn_Right, {-10, 0}, {-9.6f, 0}, false, 0.6f, 5, {-5.5f, 0}},
    };
    for (TTeamIndex side : kSides)
        for (const Case& c : cases)
        {
            OppModelEnv env(side);
            // Opponent 4 is placed 0.4 m from the ball and opponent 2 far away at (3, 3), so
            // opponent 4 is the one nearest the ball.
            env.SetMe(6, Vector2f(-8, -3));
            env.wm->mGameState.play_mode = c.mode;
            env.SetOpp(4, c.opp.x(), c.opp.y());
            env.SetOpp(2, 3, 3);
            env.SetBall(c.ball.x(), c.ball.y());
            // Team-mate 5 at (-6.5, -0.5) stands between the robot at (-8, -3) and the opponent.
            if (c.mateOnPath) env.SetMate(5, -6.5f, -0.5f);
            const Vector2f expected = env.W(c.expected);
            EXPECT_VEC2_NEAR(env.om->GetDefendPos(c.ratio, c.minradius), expected.x(), expected.y(), 1e-4)
                << c.name << " " << SideName(side);
        }
}

// ---------------------------------------------------------------- clearing and passing sectors

// Me (4) at (-3, 0) facing the attack, opponent 1 close on my right
// (threat 64.96 on me). Team-mate 2 at (1, 1) is free (threat 4.54), team-mate
// 3 at (0, -3) is behind opponent 1, team-mate 5 behind me.
void PassScene(OppModelEnv& env)
{
    env.SetMe(4, Vector2f(-3, 0));
    env.SetOpp(1, -2.5f, -0.6f);
    env.SetMate(2, 1, 1);
    env.SetMate(3, 0, -3);
    env.SetMate(5, -4, 3);
}

TEST(OppModelShootDir, ClearsTowardLeastThreatenedFreeMateElseUpTheField)
{
    struct Case
    {
        const char* name;
        int scene; // 0 empty, 1 pass scene, 2 + receiver marked, 3 + second free mate
        Vector2f dir1, dir2;
    };
    // The sectors are torso-frame points. Team-mate 2 at (1, 1) is (4, 1) from the robot in left
    // coordinates, which is torso (-1, 4), and the sector is that point plus and minus 0.4 in x.
    // With nobody free, the sector is the attack direction (0, 1) plus and minus 0.4.
    const std::vector<Case> cases = {
        {"nobody to pass to: direction of attack", 0, {-0.4f, 1}, {0.4f, 1}},
        {"one free team-mate", 1, {-1.4f, 4}, {-0.6f, 4}},
        {"the only receiver is marked", 2, {-0.4f, 1}, {0.4f, 1}},
        {"the less threatened of two", 3, {-3.4f, 5}, {-2.6f, 5}},
    };
    for (TTeamIndex side : kSides)
        for (const Case& c : cases)
        {
            OppModelEnv env(side);
            env.SetMe(4, Vector2f(-3, 0));
            if (c.scene >= 1) PassScene(env);
            // Opponent 2 at (2, 1) stands just beyond team-mate 2, which therefore stops counting
            // as free and the attack direction returns.
            if (c.scene == 2) env.SetOpp(2, 2, 1);
            // Team-mate 7 at (2, 3) is torso (-3, 5), the centre of the expected sector (-3.4, 5)
            // to (-2.6, 5).
            if (c.scene == 3) env.SetMate(7, 2, 3);
            // Both outputs start at (9, 9) so a method that leaves them unwritten fails the check.
            Vector2f d1(9, 9), d2(9, 9);
            env.om->GetDefenceShootDir(d1, d2);
            EXPECT_VEC2_NEAR(d1, c.dir1.x(), c.dir1.y(), 1e-4) << c.name << " " << SideName(side);
            EXPECT_VEC2_NEAR(d2, c.dir2.x(), c.dir2.y(), 1e-4) << c.name << " " << SideName(side);
        }
}

TEST(OppModelPassDir, OnlyUnderPressureAndToAFreeReceiver)
{
    struct Case
    {
        const char* name;
        int scene; // 0 nobody near me, 1 pass scene, 2 receiver marked, 3 receiver too near
        bool found;
        Vector2f dir1, dir2;
        const char* firstLine;
    };
    // When no pass is found the outputs must stay at (9, 9). The found sector is centred on
    // team-mate 2's torso point (-1, 4), but it is plus and minus 0.6 wide, wider than the
    // clearing sector.
    const std::vector<Case> cases = {
        {"no pressure", 0, false, {9, 9}, {9, 9}, ""},
        {"free receiver", 1, true, {-1.6f, 4}, {-0.4f, 4}, "ReceiverPos 2 = "},
        {"receiver marked", 2, false, {9, 9}, {9, 9}, "ReceiverPos 2 = "},
        {"no receiver 3 to 6.5 m away", 3, false, {9, 9}, {9, 9}, ""},
    };
    for (TTeamIndex side : kSides)
        for (const Case& c : cases)
        {
            OppModelEnv env(side);
            env.SetMe(4, Vector2f(-3, 0));
            // PassScene puts team-mate 2 back at (1, 1), so this placement matters only in scene
            // 0, where no opponent presses the robot.
            env.SetMate(2, 1, 1);
            if (c.scene >= 1) PassScene(env);
            if (c.scene == 2) env.SetOpp(2, 2, 1);
            // Team-mate 2 at (-0.5, 0.5) is about 2.55 m from the robot at (-3, 0), inside the 3 m
            // lower limit the case name gives, so no receiver line is printed.
            if (c.scene == 3) env.SetMate(2, -0.5f, 0.5f);
            Vector2f d1(9, 9), d2(9, 9);
            testing::internal::CaptureStdout();
            EXPECT_EQ(env.om->GetPassShootDir(d1, d2), c.found) << c.name << " " << SideName(side);
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_VEC2_NEAR(d1, c.dir1.x(), c.dir1.y(), 1e-5) << c.name << " " << SideName(side);
            EXPECT_VEC2_NEAR(d2, c.dir2.x(), c.dir2.y(), 1e-5) << c.name << " " << SideName(side);

            std::string expected;
            // An empty firstLine means the call must print nothing at all.
            if (*c.firstLine)
            {
                std::ostringstream s;
                // The receiver line carries team-mate 2's world point; on success a second line
                // carries its torso point (-1, 4).
                s << c.firstLine << env.W(1, 1).x() << " " << env.W(1, 1).y() << "\n";
                if (c.found) s << "recieverpos-1 4\n";
                expected = s.str();
            }
            EXPECT_EQ(out, expected) << c.name << " " << SideName(side);
        }
}

// ---------------------------------------------------------------- detour

// Opponent half a metre from p on the way to the ball: blocks that way.
Vector2f Blocker(const Vector2f& p, const Vector2f& ball)
{
    // p and ball must differ, since d is divided by its own length.
    const Vector2f d = ball - p;
    return p + d / d.Length() * 0.5f;
}

TEST(OppModelAstar, OneStepAroundAnOpponent)
{
    // The eight neighbour steps 0.8 m around the robot at the origin, in left coordinates.
    const Vector2f around[8] = {{0.8f, 0},     {-0.8f, 0},     {-0.8f, 0.8f}, {-0.8f, -0.8f},
                                {0, -0.8f},    {0.8f, -0.8f},  {0.8f, 0.8f},  {0, 0.8f}};
    struct Case
    {
        const char* name;
        Vector2f ball;
        int blockers; // 0 none, 1 one opponent half-way to the ball, 2 every way blocked
        Vector2f result; // torso frame
        std::vector<Vector2f> tried; // left coordinates
    };
    // With one blocker the second tried point (0.8, 0.8) in left coordinates is (-0.8, 0.8) in the
    // torso frame, which is the returned step. When every way is blocked, seven points are printed
    // and the result is (0, 0).
    const std::vector<Case> cases = {
        {"way free", {3, 0}, 0, {0, 0}, {}},
        {"opponent on my way", {3, 0}, 1, {-0.8f, 0.8f}, {{0.8f, 0}, {0.8f, 0.8f}}},
        {"every way blocked: seven tried", {10, 3}, 2, {0, 0},
         {{0.8f, 0.8f}, {0.8f, 0}, {0.8f, -0.8f}, {0, 0.8f}, {0, -0.8f}, {-0.8f, 0.8f}, {-0.8f, 0}}},
        {"equal distances share an entry", {0, 3}, 2, {0, 0},
         {{0, 0.8f}, {0.8f, 0.8f}, {-0.8f, 0}, {0, -0.8f}, {0.8f, -0.8f}}},
    };
    for (TTeamIndex side : kSides)
        for (const Case& c : cases)
        {
            OppModelEnv env(side);
            env.SetMe(2, Vector2f(0, 0));
            env.SetBall(c.ball.x(), c.ball.y());
            // The single blocker stands halfway along the straight way to the ball.
            if (c.blockers == 1) env.SetOpp(1, c.ball.x() * 0.5f, c.ball.y() * 0.5f);
            if (c.blockers == 2)
            {
                // Opponent 1 blocks the direct way, and opponents 2 to 9 each stand 0.5 m from one
                // neighbour toward the ball.
                const Vector2f b = Blocker(Vector2f(0, 0), c.ball);
                env.SetOpp(1, b.x(), b.y());
            }
            if (c.blockers == 2)
                for (int i = 0; i < 8; ++i)
                {
                    const Vector2f b = Blocker(around[i], c.ball);
                    env.SetOpp(i + 2, b.x(), b.y());
                }
            testing::internal::CaptureStdout();
            const Vector2f r = env.om->Astar();
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_VEC2_NEAR(r, c.result.x(), c.result.y(), 1e-5) << c.name << " " << SideName(side);

            std::vector<std::string> expected;
            for (const Vector2f& p : c.tried)
            {
                // mirrored ties keep the other point of the pair
                Vector2f w = env.W(p);
                // Only the equal-distance case has ball x 0; for its off-axis points the x of W's
                // result is negated to name the partner point.
                if (side == TI_RIGHT && c.ball.x() == 0 && p.x() != 0) w = Vector2f(-w.x(), w.y());
                std::ostringstream s;
                s << "bestpoint" << w.x() << " " << w.y();
                expected.push_back(s.str());
            }
            EXPECT_EQ(LinesStartingWith(out, "bestpoint"), expected) << c.name << " " << SideName(side);
            // With nothing in the way Astar prints no line of any kind.
            if (c.blockers == 0)
            {
                EXPECT_EQ(out, "") << SideName(side);
            }
        }
}

} // namespace
