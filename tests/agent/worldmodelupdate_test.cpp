// The world model's cycle: ball history and trace, break-goal point,
// players, gyro frame and the clock check.
#include "tests/agent/worldmodel_testenv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace
{
// A world model with the torso at the origin, unturned, and the ball's
// torso-frame position set; nothing seen unless asked.
boost::shared_ptr<WorldModel> BallModel(int unum)
{
    // With an identity torso at the origin, a torso-frame ball position equals its world position
    // in the cases below.
    boost::shared_ptr<WorldModel> wm = NewWorldModel(false);
    wm->mGameState.unum = unum;
    wm->mGameState.team_index = TI_LEFT;
    wm->Rotation2D = salt::Vector2f(0, 1);
    wm->mRobotPartMatrixMap[PART_BODY] = salt::Matrix::GetIdentity();
    return wm;
}

// Both the visible-object count and the vision flag are set, which the tests treat as the ball
// having been seen this cycle.
void SeeBallAt(WorldModel& wm, const salt::Vector3f& local)
{
    wm.vo_loc_num[BALL] = 1;
    wm.receive_vision_info = true;
    wm.mVisionSenseMap[BALL].localPos = local;
}

// As the cases expect, with two or more entries a jump beyond 2 m leaves only the new estimate;
// with a single entry the new estimate is simply added, even after a 50 m jump.
TEST(BallHistory, JumpsBeyondTwoMetresRestartTheHistory)
{
    const struct
    {
        int entries;       // history length before
        float jump;        // distance of the new estimate from the newest entry
        size_t expect;     // history length after
    } cases[] = {{2, 2.5f, 1}, {2, 1.9f, 3}, {1, 2.5f, 2}, {1, 50.0f, 2}, {3, 2.01f, 1}};
    for (const auto& c : cases)
    {
        boost::shared_ptr<WorldModel> wm = BallModel(5);
        // Every entry is at (1, 1, 0), so the jump is measured from that point.
        for (int i = 0; i < c.entries; ++i) wm->mBallPos.push_back(salt::Vector3f(1, 1, 0));
        SeeBallAt(*wm, salt::Vector3f(1 + c.jump, 1, 0));
        wm->UpdateBallPos();
        EXPECT_EQ(wm->mBallPos.size(), c.expect) << c.entries << " " << c.jump;
        // Whether or not the history restarts, the new estimate is always at entry 0.
        EXPECT_EQ(wm->GetBallPos(0), salt::Vector3f(1 + c.jump, 1, 0));
    }
}

TEST(BallHistory, UnseenBallRepeatsTheLastPositionAndTheHistoryStopsAtTen)
{
    boost::shared_ptr<WorldModel> wm = BallModel(5);
    // Never seen, history empty: the torso pose applied to the stored torso position.
    salt::Matrix torso = salt::Matrix::GetIdentity();
    // The torso is moved to (2, 3, 0.4) while staying unturned, so the world position is the torso
    // position plus the local offset.
    torso.SetPos(salt::Vector3f(2, 3, 0.4f));
    wm->mRobotPartMatrixMap[PART_BODY] = torso;
    wm->mVisionSenseMap[BALL].localPos = salt::Vector3f(0.5f, 1, -0.4f);
    // Not seen and no history: (2, 3, 0.4) + (0.5, 1, -0.4) = (2.5, 4, 0).
    wm->UpdateBallPos();
    EXPECT_EQ(wm->GetBallPos(0), salt::Vector3f(2.5f, 4, 0));

    SeeBallAt(*wm, salt::Vector3f(1, 1, 0));
    // Seen at local (1, 1, 0): (2, 3, 0.4) + (1, 1, 0) = (3, 4, 0.4), and one local entry is
    // recorded.
    wm->UpdateBallPos();
    const salt::Vector3f seen = wm->GetBallPos(0);
    EXPECT_EQ(seen, salt::Vector3f(3, 4, 0.4f));
    EXPECT_EQ(wm->mBallLocalPos.size(), 1u);

    wm->vo_loc_num[BALL] = 0;
    wm->receive_vision_info = false;
    // Twelve unseen cycles would add twelve copies, but the history stops at ten entries, each a
    // repeat of the last seen position, and the local history does not grow.
    for (int i = 0; i < 12; ++i) wm->UpdateBallPos();
    ASSERT_EQ(wm->mBallPos.size(), 10u);
    for (const salt::Vector3f& p : wm->mBallPos) EXPECT_EQ(p, seen);
    EXPECT_EQ(wm->mBallLocalPos.size(), 1u);
}

// Player 1 is the goalkeeper here, and only a per-cycle step of 0.1 m produces a trace; a 0.01 m
// step counts as still and a 0.5 m step as a jump.
TEST(BallTrace, GoalkeeperPredictsTheBallAheadWhenItRolls)
{
    const struct
    {
        const char* name;
        float step;       // ball movement along x per cycle
        bool trace;
    } cases[] = {{"rolling 0.1 m", 0.1f, true}, {"still", 0.01f, false}, {"jumping", 0.5f, false}};
    for (const auto& c : cases)
    {
        boost::shared_ptr<WorldModel> wm = BallModel(1);
        wm->mBallPos.push_back(salt::Vector3f(-5, 0.2f, 0));
        SeeBallAt(*wm, salt::Vector3f(-5 + c.step, 0.2f, 0));
        // The trace is printed to standard output, so it is captured to keep the test output quiet
        // and to count its lines.
        testing::internal::CaptureStdout();
        wm->UpdateBallPos();
        const std::string out = testing::internal::GetCapturedStdout();
        if (!c.trace)
        {
            EXPECT_TRUE(wm->mBallTracePos.empty()) << c.name;
            EXPECT_EQ(out, "") << c.name;
            // Without a trace, the stop position is the current ball position in the plane.
            EXPECT_EQ(wm->GetBallStopPos(), salt::Vector2f(-5 + c.step, 0.2f)) << c.name;
            continue;
        }
        ASSERT_EQ(wm->mBallTracePos.size(), 2u);
        EXPECT_NEAR(wm->mBallTracePos[0].x(), -4.9, 1e-5);
        // The second trace point lies 0.15 m beyond the first along x, with y unchanged at 0.2.
        EXPECT_NEAR(wm->mBallTracePos[1].x(), -4.9 + 0.15, 1e-5);
        EXPECT_NEAR(wm->mBallTracePos[1].y(), 0.2, 1e-6);
        // The expected velocity x is 0.5 with the factor 0.979 applied twice.
        EXPECT_NEAR(wm->GetBallVel().x(), 0.5 * 0.979 * 0.979, 1e-5);
        EXPECT_EQ(wm->GetBallVel().y(), 0.0f);
        int lines = 0;
        for (char ch : out) lines += ch == '\n';
        EXPECT_EQ(lines, 20);
        EXPECT_EQ(out.rfind("pos[1]=0.2", std::string::npos) != std::string::npos, true);
    }
}

TEST(BallTrace, ShortHistoryMakesNoTrace)
{
    boost::shared_ptr<WorldModel> wm = BallModel(1);
    SeeBallAt(*wm, salt::Vector3f(1, 1, 0));
    // With one history entry the older one reads as (0, 0, -100), so no trace is made and the
    // velocity stays zero.
    wm->UpdateBallPos(); // P1 is (0, 0, -100)
    EXPECT_TRUE(wm->mBallTracePos.empty());
    EXPECT_EQ(wm->GetBallVel(), salt::Vector3f(0, 0, 0));
}

// Without a trace the expected point has x 0 and z -1, keeping the ball's y at 0.3 and -0.2 but
// giving 0 at y 0.5 or for a ball at x -1.9; with a trace, the last trace point is expected when
// it reaches near the own goal line, and (0, 0, -1) when it stays near midfield.
TEST(BreakGoalPoint, FromTheBallNearOrInsideTheOwnGoal)
{
    const struct
    {
        TTeamIndex side;
        salt::Vector3f ball;
        std::vector<salt::Vector3f> trace;
        salt::Vector3f expect;
    } cases[] = {
        {TI_LEFT, {-9, 0.3f, 0}, {}, {0, 0.3f, -1}},
        {TI_LEFT, {-9, 0.5f, 0}, {}, {0, 0, -1}},
        {TI_LEFT, {-1.9f, 0, 0}, {}, {0, 0, -1}},
        {TI_RIGHT, {9, -0.2f, 0}, {}, {0, -0.2f, -1}},
        // the left goal box runs from x -10.8 to -10.2
        {TI_LEFT, {-9, 0, 0}, {{-9.9f, 0.1f, 0}, {-10.5f, 0.2f, 0.1f}}, {-10.5f, 0.2f, 0.1f}},
        {TI_LEFT, {-9, 0, 0}, {{-9.9f, 0.1f, 0}, {-10.1f, 0.2f, 0}}, {-10.1f, 0.2f, 0}},
        {TI_LEFT, {-9, 0, 0}, {{-9.9f, 0.1f, 0}, {-10.5f, 0.2f, 0.9f}}, {-10.5f, 0.2f, 0.9f}},
        {TI_LEFT, {0, 0, 0}, {{-1.0f, 0.1f, 0}, {-1.5f, 0.2f, 0}}, {0, 0, -1}},
        {TI_RIGHT, {9, 0, 0}, {{9.9f, 0.1f, 0}, {10.4f, -1.0f, 0.2f}}, {10.4f, -1.0f, 0.2f}},
    };
    for (const auto& c : cases)
    {
        boost::shared_ptr<WorldModel> wm = BallModel(1);
        wm->mGameState.team_index = c.side;
        // A single history entry, so only the trace can supply a goal-line point.
        wm->mBallPos.assign(1, c.ball);
        wm->mBallTracePos = c.trace;
        wm->CalBreakGoalPoint();
        EXPECT_EQ(wm->GetBreakGoalPoint(), c.expect) << c.ball << " / trace " << c.trace.size();
    }
}

// Own slot: local zero, world equal to the torso position. Team-mate 2 gets the filler (-30, -30,
// -1) when player 1 does not see it, but the lower-arm midpoint otherwise, including for player 4
// when it is unseen.
TEST(Players, OwnEntryFillerAndLowerArmMidpoint)
{
    const struct
    {
        int unum;
        bool seeMate2;
        salt::Vector3f mate2Local;  // expected torso-frame entry of team-mate 2
    } cases[] = {{1, false, {-30, -30, -1}}, {4, false, {-1.5f, 2, 0}}, {1, true, {1, 2, 0.5f}}};
    for (const auto& c : cases)
    {
        boost::shared_ptr<WorldModel> wm = BallModel(c.unum);
        salt::Matrix torso = salt::Matrix::GetIdentity();
        torso.SetPos(salt::Vector3f(1, 1, 0.4f));
        wm->mRobotPartMatrixMap[PART_BODY] = torso;
        wm->mVisionSenseMap[TEAMMATE_2_LLA].localPos = salt::Vector3f(-2, 2, 0);
        wm->mVisionSenseMap[TEAMMATE_2_RLA].localPos = salt::Vector3f(-1, 2, 0);
        if (c.seeMate2)
        {
            wm->vo_loc_num[TEAMMATE_2_RF] = 1;
            wm->mVisionSenseMap[TEAMMATE_2_LLA].localPos = salt::Vector3f(0.5f, 2, 0.5f);
            wm->mVisionSenseMap[TEAMMATE_2_RLA].localPos = salt::Vector3f(1.5f, 2, 0.5f);
        }
        // opponent 3: only a foot seen
        wm->vo_loc_num[OPPONENT_3_LF] = 1;
        // Only the opponent's foot is counted as seen, yet its local position is the lower-arm
        // midpoint (2.5, 5, 0.3), and its world position adds the torso position: (3.5, 6, 0.7).
        wm->mVisionSenseMap[OPPONENT_3_LLA].localPos = salt::Vector3f(2, 5, 0.3f);
        wm->mVisionSenseMap[OPPONENT_3_RLA].localPos = salt::Vector3f(3, 5, 0.3f);
        wm->UpdatePlayerPos();

        // Nine slots on each side, indexed by player number minus one.
        ASSERT_EQ(wm->mTeammatePos.size(), 9u);
        ASSERT_EQ(wm->mOpponentLocalPos.size(), 9u);
        EXPECT_EQ(wm->GetTeammateLocalPos(c.unum - 1), salt::Vector3f(0, 0, 0));
        EXPECT_EQ(wm->GetTeammatePos(c.unum - 1), salt::Vector3f(1, 1, 0.4f));
        EXPECT_EQ(wm->GetTeammateLocalPos(1), c.mate2Local) << c.unum;
        EXPECT_EQ(wm->GetOpponentLocalPos(2), salt::Vector3f(2.5f, 5, 0.3f));
        EXPECT_NEAR(wm->GetOpponentPos(2).x(), 3.5, 1e-6);
        EXPECT_NEAR(wm->GetOpponentPos(2).y(), 6, 1e-6);
        EXPECT_NEAR(wm->GetOpponentPos(2).z(), 0.7, 1e-6);
        EXPECT_EQ(wm->GetOpponentPos(0), salt::Vector3f(-30, -30, -1));
    }
}

TEST(Players, UnseenPartsTakeTheWorldPositionOfTheFirstSeenPart)
{
    boost::shared_ptr<WorldModel> wm = BallModel(2);
    wm->vo_loc_num[OPPONENT_4_RLA] = 1;
    wm->mVisionSenseMap[OPPONENT_4_RLA].realPos = salt::Vector3f(4, 4, 0.5f);
    wm->mVisionSenseMap[TEAMMATE_5_HEAD].realPos = salt::Vector3f(-2, 1, 0);
    // Opponent 4 has only its right lower arm seen, so every part copies that part's world
    // position; team-mate 5 has no part seen, and every part ends at the head's value.
    wm->TryToUpdateUnvisiableObjectRealPos();
    for (int vo = OPPONENT_4_HEAD; vo <= OPPONENT_4_RF; ++vo)
        EXPECT_EQ(wm->mVisionSenseMap[VisionObject(vo)].realPos, salt::Vector3f(4, 4, 0.5f));
    for (int vo = TEAMMATE_5_HEAD; vo <= TEAMMATE_5_RF; ++vo)
        EXPECT_EQ(wm->mVisionSenseMap[VisionObject(vo)].realPos, salt::Vector3f(-2, 1, 0));
}

// Builds the smallest perception the update accepts: the time, then the game state, with extra
// text appended.
std::string Minimal(double t, const char* extra = "")
{
    std::ostringstream out;
    out << "(time (now " << t << "))(GS (unum 2) (team left) (t 0) (pm PlayOn))" << extra;
    return out.str();
}

// A report is expected when the time does not advance by about 0.02: a step of 0.0205 passes, but
// 0.04, going back or no new time at all each log the old and new time.
TEST(UpdateCycle, ClockCheckReportsJumpsAndGoingBack)
{
    const struct
    {
        double prev, next;
        bool jump;
    } cases[] = {{0.02, 0.04, false}, {0.02, 0.06, true}, {1.00, 1.0205, false}, {1.0, 0.98, true},
                 {5.0, 5.0, true}};
    for (const auto& c : cases)
    {
        boost::shared_ptr<WorldModel> wm = NewWorldModel(false);
        std::ostringstream log;
        QuietLog quiet;
        SharedApp().app->GetLog()->AddStream(&log, zeitgeist::LogServer::eError);
        wm->Update(Minimal(c.prev));
        // Clears the first update's reports so that only the second update is compared.
        log.str("");
        // A message with no time field leaves the clock at its old value, which counts as a jump.
        wm->Update(c.next == c.prev ? "(GS (t 0))" : Minimal(c.next));
        SharedApp().app->GetLog()->flush();
        SharedApp().app->GetLog()->RemoveStream(&log);
        std::ostringstream expect;
        // Both times are printed as floats to match the log's formatting, e.g. 1.0205 at float
        // precision.
        expect << "(Time Jump) " << static_cast<float>(c.prev) << " " << static_cast<float>(c.next) << "\n";
        EXPECT_EQ(log.str(), c.jump ? expect.str() : "") << c.prev << " -> " << c.next;
    }
}

TEST(UpdateCycle, FirstCycleCountsAndTurnsTheGyroIntoTheWorld)
{
    QuietLog quiet;
    boost::shared_ptr<WorldModel> wm = NewWorldModel();
    // The cycle counter starts at -1, and the first update makes it 0.
    EXPECT_EQ(wm->CurrentCycle, -1);
    salt::Matrix torso = salt::Matrix::RotationZ(static_cast<float>(3.141592653589793 / 2));
    wm->mRobotPartMatrixMap[PART_BODY] = torso;
    // After a quarter turn about z, the torso's x rate of 10 appears as world y, and z stays at 5.
    wm->Update(Minimal(0.02, "(GYR (n torso) (rt 10 0 5))"));
    EXPECT_EQ(wm->CurrentCycle, 0);
    // torso x is world y after a quarter turn
    EXPECT_NEAR(wm->GetGyroAngularVel().x(), 0, 1e-5);
    EXPECT_NEAR(wm->GetGyroAngularVel().y(), 10, 1e-5);
    EXPECT_NEAR(wm->GetGyroAngularVel().z(), 5, 1e-5);
    wm->Update(Minimal(0.04));
    EXPECT_EQ(wm->CurrentCycle, 1);
    // After an update, all four player vectors hold nine entries.
    for (const auto* v : {&wm->mTeammatePos, &wm->mTeammateLocalPos, &wm->mOpponentPos, &wm->mOpponentLocalPos})
        EXPECT_EQ(v->size(), 9u);
}
} // namespace
