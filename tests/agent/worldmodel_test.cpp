/*
 * Unit tests of the world model that WorldModelEnv attaches to a core of its own. They cover the
 * defaults before any message, the name-to-index tables, landmark positions rebuilt from script
 * variables, flipping angles and vectors by team side, stand force, step size and ball history,
 * conversions between world and torso frames anchored on a seen flag, fall detection and body-part
 * poses, and start-up without a parser class. Each test or case builds a fresh environment, so
 * values set in one never reach another. State is set straight on public members and read back
 * through the accessors.
 */
#include "worldmodel_testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using salt::Vector2f;
using salt::Vector3f;

// With no data, every ball index reads (0, 0, -100). Player indices 0 to 8 read (-30, 0, -1), and
// any larger index reads (-30, -30, -1).
TEST(WorldModel, DefaultsBeforeAnyUpdate)
{
    WorldModelEnv env;
    WorldModel& wm = *env.wm;
    EXPECT_EQ(wm.GetBallPos(0), Vector3f(0, 0, -100));
    EXPECT_EQ(wm.GetBallPos(5), Vector3f(0, 0, -100));
    EXPECT_EQ(wm.GetBallStopPos(), Vector2f(0, 0));
    for (unsigned int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(wm.GetTeammatePos(i), Vector3f(-30, 0, -1));
        EXPECT_EQ(wm.GetTeammateLocalPos(i), Vector3f(-30, 0, -1));
        EXPECT_EQ(wm.GetOpponentPos(i), Vector3f(-30, 0, -1));
        EXPECT_EQ(wm.GetOpponentLocalPos(i), Vector3f(-30, 0, -1));
    }
    EXPECT_EQ(wm.GetTeammatePos(9), Vector3f(-30, -30, -1));
    EXPECT_EQ(wm.GetOpponentLocalPos(100), Vector3f(-30, -30, -1));
    EXPECT_EQ(wm.CurrentCycle, -1);
    EXPECT_EQ(wm.mGameState.unum, 0);
    EXPECT_EQ(wm.mGameState.team_index, TI_NONE);
    EXPECT_EQ(wm.mGameState.play_mode, PM_NONE);
    EXPECT_EQ(wm.mGameState.fieldlength, -1.0f);
    EXPECT_EQ(wm.mGameState.penaltywidth, -1.0f);
    EXPECT_EQ(wm.mHearInfo.time, 0.0f);
    EXPECT_TRUE(wm.mHearInfo.msg.empty());
    EXPECT_FALSE(wm.receive_vision_info);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(wm.vo_loc_num[i], 0);
    // an entry made by a lookup: angles -1000, positions zero
    VisionSense s = wm.GetVisionObjectSense(TEAMMATE_5_RF);
    EXPECT_EQ(s.distance, -1000);
    EXPECT_EQ(s.realPos, Vector3f(0, 0, 0));
    EXPECT_EQ(s.localPos, Vector3f(0, 0, 0));
    // every body part starts with the identity pose
    ASSERT_EQ(wm.mRobotPartMatrixMap.size(), 23u);
    for (const auto& e : wm.mRobotPartMatrixMap) EXPECT_EQ(e.second, salt::Matrix::GetIdentity());
    // A joint that was never reported reads zero angle and zero rate.
    EXPECT_EQ(wm.GetHingeJointSense(JID_LLEG_3).angle, 0.0f);
    EXPECT_EQ(wm.GetHingeJointSense(JID_LLEG_3).rate, 0.0f);
}

// Landmarks take indices 0 to 8. Teammate parts start at 9 and opponent parts at 54, five per
// player in the order HEAD, LLA, RLA, LF, RF. Example: TEAMMATE3RLA = 9 + 5*2 + 2 = 21.
TEST(WorldModel, NameTables)
{
    WorldModelEnv env;
    WorldModel& wm = *env.wm;
    ASSERT_EQ(wm.mVisionObjectMap.size(), 99u);
    const char* landmarks[] = {"F1L", "F1R", "F2L", "F2R", "G1L", "G1R", "G2L", "G2R", "B"};
    // operator[] inserts a missing name, so the size assertion above has to come before these
    // lookups.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(wm.mVisionObjectMap[landmarks[i]], i);
    const char* parts[] = {"HEAD", "LLA", "RLA", "LF", "RF"};
    for (int n = 1; n <= 9; ++n)
        for (int k = 0; k < 5; ++k)
        {
            EXPECT_EQ(wm.mVisionObjectMap["TEAMMATE" + std::to_string(n) + parts[k]], 9 + 5 * (n - 1) + k);
            EXPECT_EQ(wm.mVisionObjectMap["OPPONENT" + std::to_string(n) + parts[k]], 54 + 5 * (n - 1) + k);
        }
    EXPECT_EQ(wm.mVisionObjectMap["TEAMMATE3LLA"], 20);
    EXPECT_EQ(wm.mVisionObjectMap["TEAMMATE3RLA"], 21);
    // The last index is 54 + 5*8 + 4 = 98, which fills 0..98 with 99 names.
    EXPECT_EQ(wm.mVisionObjectMap["OPPONENT9RF"], 98);

    // hj1 maps to 2 and hj2 to 1. The remaining joints alternate left then right at each level,
    // from 3 up to 22.
    const std::vector<std::pair<const char*, int> > joints = {
        {"hj1", 2},   {"hj2", 1},   {"laj1", 3},  {"raj1", 4},  {"laj2", 5},  {"raj2", 6},
        {"laj3", 7},  {"raj3", 8},  {"laj4", 9},  {"raj4", 10}, {"llj1", 11}, {"rlj1", 12},
        {"llj2", 13}, {"rlj2", 14}, {"llj3", 15}, {"rlj3", 16}, {"llj4", 17}, {"rlj4", 18},
        {"llj5", 19}, {"rlj5", 20}, {"llj6", 21}, {"rlj6", 22}};
    ASSERT_EQ(wm.mJointIDMap.size(), 22u);
    // at() throws on a missing name instead of adding one, so this loop cannot change the map
    // size.
    for (const auto& j : joints) EXPECT_EQ(wm.mJointIDMap.at(j.first), j.second) << j.first;

    const std::vector<std::pair<const char*, int> > modes = {
        {"BeforeKickOff", 0},     {"KickOff_Left", 1},       {"KickOff_Right", 2},     {"PlayOn", 3},
        {"KickIn_Left", 4},       {"KickIn_Right", 5},       {"corner_kick_left", 6},  {"corner_kick_right", 7},
        {"goal_kick_left", 8},    {"goal_kick_right", 9},    {"offside_left", 10},     {"offside_right", 11},
        {"GameOver", 12},         {"Goal_Left", 13},         {"Goal_Right", 14},       {"free_kick_left", 15},
        {"free_kick_right", 16},  {"unknown", 17}};
    ASSERT_EQ(wm.mPlayModeMap.size(), 18u);
    for (const auto& m : modes) EXPECT_EQ(wm.mPlayModeMap.at(m.first), m.second) << m.first;
    // Play-mode keys are case-sensitive.
    EXPECT_EQ(wm.mPlayModeMap.count("playon"), 0u);

    // the accessor adds an unknown name with FLAG_1_L
    EXPECT_EQ(wm.GetVisionObject("B"), BALL);
    EXPECT_EQ(wm.GetVisionObject("XYZ"), FLAG_1_L);
    EXPECT_EQ(wm.mVisionObjectMap.size(), 100u);
}

// Landmarks sit at plus or minus half the field length and width on the ground. Goal posts sit at
// plus or minus half the goal width, at half the goal height. With no variables set, every
// dimension keeps its -1 default, so FLAG_1_L lands at (-(-1)/2, -1/2) = (0.5, -0.5) and a goal's
// z at -0.5.
TEST(WorldModel, LandmarksFromFieldDimensions)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, float> > variables;
        std::vector<std::pair<VisionObject, Vector3f> > expected;
    };
    const std::vector<Case> cases = {
        {"18 x 12 field",
         {{"Soccer.FieldLength", 18}, {"Soccer.FieldWidth", 12}, {"Soccer.GoalWidth", 2.1f}, {"Soccer.GoalHeight", 0.8f}},
         {{FLAG_1_L, {-9, 6, 0}}, {FLAG_2_R, {9, -6, 0}}, {GOAL_1_R, {9, 1.05f, 0.4f}}, {GOAL_2_L, {-9, -1.05f, 0.4f}}}},
        {"league field",
         {{"Soccer.FieldLength", 21}, {"Soccer.FieldWidth", 14}, {"Soccer.GoalWidth", 2.1f}, {"Soccer.GoalDepth", 0.6f},
          {"Soccer.GoalHeight", 0.8f}, {"Soccer.PenaltyLength", 1.8f}, {"Soccer.PenaltyWidth", 3.9f}},
         {{FLAG_1_L, {-10.5f, 7, 0}}, {FLAG_1_R, {10.5f, 7, 0}}, {FLAG_2_L, {-10.5f, -7, 0}}, {FLAG_2_R, {10.5f, -7, 0}},
          {GOAL_1_L, {-10.5f, 1.05f, 0.4f}}, {GOAL_1_R, {10.5f, 1.05f, 0.4f}}, {GOAL_2_L, {-10.5f, -1.05f, 0.4f}},
          {GOAL_2_R, {10.5f, -1.05f, 0.4f}}}},
        {"no variables set", {}, {{FLAG_1_L, {0.5f, -0.5f, 0}}, {GOAL_1_L, {0.5f, -0.5f, -0.5f}}, {FLAG_2_R, {-0.5f, 0.5f, 0}}}},
        {"integer variables", {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WorldModelEnv env;
        WorldModel& wm = *env.wm;
        boost::shared_ptr<zeitgeist::ScriptServer> script = env.core->GetScriptServer();
        for (const auto& v : c.variables) script->SetVariable(v.first, v.second);
        // The integer 30 is read as 30.0, which puts FLAG_1_R at x = 15.
        if (std::string(c.what) == "integer variables") script->SetVariable("Soccer.FieldLength", 30);
        // an entry that exists before is discarded by the rebuild
        wm.mVisionSenseMap[BALL].distance = 3;
        wm.UpdatePlayFieldSettings();
        for (const auto& e : c.expected)
        {
            const Vector3f p = wm.mVisionSenseMap[e.first].realPos;
            EXPECT_FLOAT_EQ(p.x(), e.second.x()) << e.first;
            EXPECT_FLOAT_EQ(p.y(), e.second.y()) << e.first;
            EXPECT_FLOAT_EQ(p.z(), e.second.z()) << e.first;
        }
        // The rebuild holds every one of the 99 objects except the ball (98 entries), with
        // distance and both angles at -1000.
        EXPECT_EQ(wm.mVisionSenseMap.size(), 98u);
        EXPECT_EQ(wm.mVisionSenseMap.count(BALL), 0u);
        for (const auto& e : wm.mVisionSenseMap)
        {
            EXPECT_EQ(e.second.distance, -1000);
            EXPECT_EQ(e.second.theta, -1000);
            EXPECT_EQ(e.second.phi, -1000);
        }
        if (std::string(c.what) == "integer variables")
        {
            EXPECT_EQ(wm.mGameState.fieldlength, 30.0f);
            EXPECT_FLOAT_EQ(wm.mVisionSenseMap[FLAG_1_R].realPos.x(), 15.0f);
        }
        // Only the league case sets seven variables, so this picks it out for the penalty-width
        // check.
        if (c.variables.size() == 7)
        {
            EXPECT_FLOAT_EQ(wm.mGameState.penaltywidth, 3.9f);
        }
    }
}

// For the right team, an angle becomes a + 180 wrapped by whole turns into [-180, 180]. Example:
// -720 + 180 = -540, which wraps to -180. Vectors have x and y negated and z kept. Left and none
// leave everything unchanged.
TEST(WorldModel, FlipView)
{
    struct Case
    {
        TTeamIndex team;
        float in, out;
    };
    const std::vector<Case> cases = {
        {TI_RIGHT, 0, 180},      {TI_RIGHT, 180, 0},     {TI_RIGHT, -170, 10},  {TI_RIGHT, 90, -90},
        {TI_RIGHT, -180, 0},     {TI_RIGHT, 540, 0},     {TI_RIGHT, -720, -180}, {TI_RIGHT, 1e30f, NAN},
        {TI_LEFT, 0, 0},         {TI_LEFT, 180, 180},    {TI_LEFT, -170, -170}, {TI_NONE, 0, 0},
        {TI_NONE, 180, 180},     {TI_NONE, -170, -170},
    };
    for (const Case& c : cases)
    {
        WorldModelEnv env;
        env.wm->mGameState.team_index = c.team;
        const float out = env.wm->FlipView(c.in);
        if (std::isnan(c.out)) // huge angles: any result in range, but no hang
        {
            EXPECT_LE(std::fabs(out), 180.0f);
            continue;
        }
        EXPECT_FLOAT_EQ(out, c.out) << c.team << " " << c.in;
        // The vector overloads are checked in every case, not only the angle.
        const Vector3f v = env.wm->FlipView(Vector3f(1, 2, 3));
        const Vector2f w = env.wm->FlipView(Vector2f(1, 2));
        EXPECT_EQ(v, c.team == TI_RIGHT ? Vector3f(-1, -2, 3) : Vector3f(1, 2, 3));
        EXPECT_EQ(w, c.team == TI_RIGHT ? Vector2f(-1, -2) : Vector2f(1, 2));
    }
}

TEST(WorldModel, StandForceStepAndBall)
{
    WorldModelEnv env;
    WorldModel& wm = *env.wm;
    // Without foot forces, successive calls give 10.8 and then 9.6 (9 × 1.2 and 8 × 1.2), so the
    // method keeps a counter across calls. With forces it adds the z parts of both feet: 20 + 22.5
    // = 42.5, plus 7 × 1.2.
    EXPECT_FLOAT_EQ(wm.GetStandForce(), 10.8f);
    EXPECT_FLOAT_EQ(wm.GetStandForce(), 9.6f);
    wm.mLFForce = Vector3f(5, 5, 20);
    wm.mRFForce = Vector3f(0, 0, 22.5f);
    EXPECT_FLOAT_EQ(wm.GetStandForce(), 42.5f + 7 * 1.2f);

    // Repeating the same step clears SuccedGetingStepSize but still stores the step. A different
    // step, here zero, succeeds again.
    wm.GetMyLastStepSize(Vector3f(0.02f, 0, 5));
    EXPECT_TRUE(wm.SuccedGetingStepSize);
    wm.GetMyLastStepSize(Vector3f(0.02f, 0, 5));
    EXPECT_FALSE(wm.SuccedGetingStepSize);
    EXPECT_EQ(wm.mLastStepSize, Vector3f(0.02f, 0, 5));
    wm.GetMyLastStepSize(Vector3f(0, 0, 0));
    EXPECT_TRUE(wm.SuccedGetingStepSize);

    wm.IfReachedDesiredPos(true);
    EXPECT_TRUE(wm.ReachedDesiredPos);

    // An index past the end of the ball history gives (0, 0, -100), and the stop position is the
    // last trace entry. SetBallPos leaves one position and an empty trace, so the stop position
    // falls back to that ball position.
    wm.mBallPos = {Vector3f(1, 2, 0), Vector3f(3, 4, 0), Vector3f(5, 6, 0)};
    wm.mBallTracePos = {Vector3f(7, 8, 0), Vector3f(9, 10, 0)};
    EXPECT_EQ(wm.GetBallPos(1), Vector3f(3, 4, 0));
    EXPECT_EQ(wm.GetBallPos(3), Vector3f(0, 0, -100));
    EXPECT_EQ(wm.GetBallStopPos(), Vector2f(9, 10));
    Vector3f p(-1, -2, 0.04f);
    wm.SetBallPos(p);
    EXPECT_EQ(wm.mBallPos.size(), 1u);
    EXPECT_TRUE(wm.mBallTracePos.empty());
    EXPECT_EQ(wm.GetBallStopPos(), Vector2f(-1, -2));

    // The opponent goal is at (length/2, 0), mirrored to (-10.5, 0) for the right team.
    wm.mGameState.fieldlength = 21;
    EXPECT_EQ(wm.GetOppGoal(), Vector2f(10.5f, 0));
    wm.mGameState.team_index = TI_RIGHT;
    EXPECT_EQ(wm.GetOppGoal(), Vector2f(-10.5f, 0));

    // The x-y rate length is 5 and z is ignored. The body counts as steady only when the threshold
    // is strictly above it.
    wm.mGyroAngularVel = Vector3f(3, 4, 100);
    EXPECT_FALSE(wm.IsBodySteady(5));
    EXPECT_TRUE(wm.IsBodySteady(5.01f));
}

TEST(WorldModel, FrameConversions)
{
    WorldModelEnv env;
    WorldModel& wm = *env.wm;
    wm.mGameState.fieldlength = 21;
    wm.mGameState.fieldwidth = 14;
    wm.mGameState.goalwidth = 2.1f;
    wm.mGameState.goalheight = 0.8f;
    wm.SetupVisionSenseMap();

    // no rotation yet: directions vanish, positions give the flag's
    wm.mVisionSenseMap[FLAG_1_L].localPos = Vector3f(1, 2, 0);
    // Nothing is marked seen, so FLAG_1_L is the reference, and its world position on this 21 × 14
    // field is (-10.5, 7).
    EXPECT_EQ(wm.CastVecInWorldToLocal(Vector2f(3, 4)), Vector2f(0, 0));
    EXPECT_EQ(wm.CastPosInWorldToLocal(Vector2f(3, 4)), Vector2f(1, 2));
    EXPECT_EQ(wm.CastPosInLocalToWorld(Vector2f(3, 4)), Vector2f(-10.5f, 7));

    // yaw of 90 degrees: (s, c) = (1, 0)
    wm.Rotation2D = Vector2f(1, 0);
    // With (s, c) = (1, 0), the world x axis maps to local (0, 1).
    EXPECT_EQ(wm.CastVecInWorldToLocal(Vector2f(1, 0)), Vector2f(0, 1));
    // Float rounding of the 90-degree sine and cosine means only near-equality holds.
    const Vector2f a = wm.CastAngleInWorldToLocalVec(90);
    EXPECT_NEAR(a.x(), -1, 1e-6);
    EXPECT_NEAR(a.y(), 0, 1e-5);

    // the first seen flag in the fixed order is the reference
    wm.vo_loc_num[GOAL_2_R] = 1;
    // Both are marked seen, and FLAG_2_R is chosen over GOAL_2_R.
    wm.vo_loc_num[FLAG_2_R] = 1;
    wm.mVisionSenseMap[FLAG_2_R].localPos = Vector3f(0.5f, 3, 0);
    // world (10.5, -7) + (1, 0) lies at torso (0.5, 3) + (0, 1)
    EXPECT_EQ(wm.CastPosInWorldToLocal(Vector2f(11.5f, -7)), Vector2f(0.5f, 4));
    EXPECT_EQ(wm.CastPosInLocalToWorld(Vector2f(0.5f, 4)), Vector2f(11.5f, -7));
    // round trip at an angle
    wm.Rotation2D = Vector2f(std::sin(0.3f), std::cos(0.3f));
    const Vector2f w(2.5f, -1.25f);
    const Vector2f back = wm.CastPosInLocalToWorld(wm.CastPosInWorldToLocal(w));
    EXPECT_NEAR(back.x(), w.x(), 1e-5);
    EXPECT_NEAR(back.y(), w.y(), 1e-5);
}

// Player 2 counts as standing only if its head and at least one of its feet are seen and the head
// is high enough. A head z of 0.5 passes and 0.29 fails. Parts of player 3 do not count for player
// 2.
TEST(WorldModel, PlayerFallDownAndPoses)
{
    struct Case
    {
        const char* what;
        std::vector<VisionObject> seen;
        float headZ;
        bool fallen;
    };
    const std::vector<Case> cases = {
        {"nothing seen", {}, 0.5f, true},
        {"head without feet", {TEAMMATE_2_HEAD}, 0.5f, true},
        {"feet without head", {TEAMMATE_2_LF, TEAMMATE_2_RF}, 0.5f, true},
        {"head and a foot, high", {TEAMMATE_2_HEAD, TEAMMATE_2_RF}, 0.5f, false},
        {"head and a foot, low", {TEAMMATE_2_HEAD, TEAMMATE_2_LF}, 0.29f, true},
        {"another player seen", {TEAMMATE_3_HEAD, TEAMMATE_3_LF}, 0.5f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WorldModelEnv env;
        for (VisionObject vo : c.seen) env.wm->vo_loc_num[vo] = 1;
        env.wm->mVisionSenseMap[TEAMMATE_2_HEAD].localPos = Vector3f(0, 1, c.headZ);
        EXPECT_EQ(env.wm->IsPlayerFallDown(2), c.fallen);
    }
    WorldModelEnv env;
    WorldModel& wm = *env.wm;
    for (int vo = 0; vo < 99; ++vo) wm.vo_loc_num[vo] = 1;
    // Numbers outside 1 to 9 report fallen even when every object is seen.
    for (int unum : {0, 10, -3, 1000000}) EXPECT_TRUE(wm.IsPlayerFallDown(unum)) << unum;

    // a foot turned by 90 degrees about z and moved
    salt::Matrix m = salt::Matrix::RotationZ(static_cast<float>(M_PI / 2));
    m.SetPos(Vector3f(1, 2, 3));
    wm.mRobotPartMatrixMap[PART_LFOOT] = m;
    wm.mLFCenter = Vector3f(0.1f, 0, 0);
    // The foot centre (0.1, 0, 0), turned 90 degrees about z, becomes (0, 0.1, 0). Added to the
    // part position (1, 2, 3), it gives (1, 2.1, 3).
    const Vector3f c = wm.GetLFCenterWorld();
    EXPECT_NEAR(c.x(), 1, 1e-6);
    EXPECT_NEAR(c.y(), 2.1, 1e-6);
    EXPECT_NEAR(c.z(), 3, 1e-6);
    EXPECT_NEAR(wm.GetRobotPartRotation(PART_LFOOT, 2), 90, 1e-4);
    EXPECT_NEAR(wm.GetRobotPartRotation(PART_LFOOT, 0), 0, 1e-4);
    EXPECT_EQ(wm.GetRobotPartPos(PART_LFOOT), Vector3f(1, 2, 3));

    wm.mRobotPartMatrixMap[PART_BODY] = salt::Matrix::Translation(Vector3f(-3, 0.5f, 0.38f));
    EXPECT_EQ(wm.GetMyPos2f(), Vector2f(-3, 0.5f));
    wm.mRobotPartMatrixMap[PART_HEAD] = salt::Matrix::RotationY(0.5f);
    // The rotation is returned in degrees: 0.5 rad × 57.2958 ≈ 28.65.
    EXPECT_NEAR(wm.GetRobotPartRotation(PART_HEAD, 1), 0.5 * 57.29577951308232, 1e-4);

    testing::internal::CaptureStderr();
    // An axis outside 0 to 2 returns 0 and writes one error line to stderr per call.
    EXPECT_EQ(wm.GetRobotPartRotation(PART_HEAD, 3), 0.0f);
    EXPECT_EQ(wm.GetRobotPartRotation(PART_HEAD, -1), 0.0f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "(GetRobotPartRotation axis error)\n(GetRobotPartRotation axis error)\n");
}

// Creating the world model in a core without the SexpParser class ends the process with code 1 and
// a message containing "mParser". EXPECT_EXIT runs this in a child process.
TEST(WorldModelDeathTest, NoParserClassStopsStartUp)
{
    EXPECT_EXIT(
        {
            boost::shared_ptr<zeitgeist::Core> core(new zeitgeist::Core);
            core->Construct("");
            core->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(WorldModel)), "orvex/");
            core->CreateContext()->New("orvex/WorldModel", "/sys/server/orvex1/worldmodel");
        },
        testing::ExitedWithCode(1), "mParser");
}
