/*
 * Tests the perception-message parser by feeding literal or recorded strings through a
 * WorldModelEnv and reading the WorldModel's public fields and getters afterwards. Most tests
 * build a fresh env per row so no state leaks between cases; a few reuse one env to check what
 * survives from one message to the next. ErrorLines counts what the parser logged into env.errors,
 * so the tables pin down which bad inputs are reported and which are dropped silently. The helpers
 * below turn a seen flag plus a polar reading, or a three-component vector, into single checks.
 */
#include "tests/support/testdata.h"
#include "worldmodel_testutil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace
{

// Sums the seen flags over all VISION_OBJECT_NUM objects; with flags of 0 or 1 this is the number
// of objects read from the latest vision, which the tests compare against the count of expected
// sightings.
int FlagCount(const WorldModel& wm)
{
    int n = 0;
    for (int i = 0; i < WorldModel::VISION_OBJECT_NUM; ++i) n += wm.vo_loc_num[i];
    return n;
}

// Requires the object's flag to be exactly 1 and its distance, theta and phi to equal the expected
// literal after rounding to float, e.g. 13.53 must match the float nearest 13.53 widened to
// double, not the double 13.53 itself.
void ExpectPol(WorldModel& wm, VisionObject vo, double d, double t, double p)
{
    // Tags any failure below with the object's enum value so a table row can be told apart.
    SCOPED_TRACE(vo);
    EXPECT_EQ(wm.vo_loc_num[vo], 1);
    VisionSense s = wm.GetVisionObjectSense(vo);
    EXPECT_DOUBLE_EQ(s.distance, static_cast<float>(d));
    EXPECT_DOUBLE_EQ(s.theta, static_cast<float>(t));
    EXPECT_DOUBLE_EQ(s.phi, static_cast<float>(p));
}

// EXPECT_FLOAT_EQ allows a few ULPs, so parsed decimals like 22.59 compare equal to the same
// literal as float.
void ExpectVec(const salt::Vector3f& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.x(), x);
    EXPECT_FLOAT_EQ(v.y(), y);
    EXPECT_FLOAT_EQ(v.z(), z);
}

} // namespace

// One canned message carrying time, game state, gyro, both foot sensors, all joints, a vision with
// landmarks, ball and players, and a team message.
TEST(WorldModelParse, FullPerceptionMessage)
{
    WorldModelEnv env;
    WorldModel& wm = *env.wm;
    env.Parse(FullPerceptionMessage());

    EXPECT_FLOAT_EQ(wm.mSimTime, 12.34f);
    EXPECT_EQ(wm.mGameState.unum, 3);
    EXPECT_EQ(wm.mGameState.team_index, TI_RIGHT);
    EXPECT_FLOAT_EQ(wm.mGameState.match_time, 5.5f);
    EXPECT_EQ(wm.mGameState.play_mode, PM_PlayOn);
    ExpectVec(wm.mGyroAngularVel, 1.5f, -2.25f, 0.75f);
    ExpectVec(wm.mRFCenter, 0.01f, -0.02f, -0.03f);
    ExpectVec(wm.mRFForce, 0.5f, -0.25f, 22.59f);
    ExpectVec(wm.mLFCenter, -0.01f, 0.02f, 0.03f);
    ExpectVec(wm.mLFForce, -0.5f, 0.25f, 22.61f);

    // every joint once, in the server's order
    const std::vector<std::pair<JointID, float> > joints = {
        {JID_HEAD_1, 10.0f},  {JID_HEAD_2, -5.0f},  {JID_RARM_1, -90.0f}, {JID_RARM_2, 1.0f},
        {JID_RARM_3, 2.0f},   {JID_RARM_4, 3.0f},   {JID_LARM_1, -89.5f}, {JID_LARM_2, -1.0f},
        {JID_LARM_3, -2.0f},  {JID_LARM_4, -3.0f},  {JID_RLEG_1, 0.1f},   {JID_RLEG_2, 0.2f},
        {JID_RLEG_3, 0.3f},   {JID_RLEG_4, 0.4f},   {JID_RLEG_5, 0.5f},   {JID_RLEG_6, 0.6f},
        {JID_LLEG_1, -0.1f},  {JID_LLEG_2, -0.2f},  {JID_LLEG_3, -0.3f},  {JID_LLEG_4, -0.4f},
        {JID_LLEG_5, -0.5f},  {JID_LLEG_6, -0.6f}};
    // Exactly 22 entries, so parsing the joint list adds no entry beyond one per joint.
    EXPECT_EQ(wm.mHingeJointSenseMap.size(), 22u);
    for (const auto& j : joints)
    {
        EXPECT_FLOAT_EQ(wm.GetHingeJointSense(j.first).angle, j.second) << j.first;
        // Only angles are given, so each joint's rate is expected to stay 0.
        EXPECT_EQ(wm.GetHingeJointSense(j.first).rate, 0.0f);
    }

    EXPECT_TRUE(wm.receive_vision_info);
    ExpectPol(wm, GOAL_2_R, 13.53, 3.46, 0.96);
    ExpectPol(wm, GOAL_1_R, 13.54, 12.16, 0.86);
    ExpectPol(wm, FLAG_1_R, 15.21, 34.88, -1.90);
    ExpectPol(wm, FLAG_2_R, 15.24, -19.46, -2.12);
    ExpectPol(wm, BALL, 3.04, 7.49, -9.96);
    ExpectPol(wm, TEAMMATE_2_HEAD, 4.00, 10.00, 2.00);
    ExpectPol(wm, TEAMMATE_2_LLA, 4.20, 9.00, -3.10);
    ExpectPol(wm, TEAMMATE_2_RLA, 4.10, 11.00, -3.00);
    ExpectPol(wm, TEAMMATE_2_LF, 4.40, 9.50, -8.10);
    ExpectPol(wm, TEAMMATE_2_RF, 4.30, 10.50, -8.00);
    // opponents numbered by order of entry, not by id
    ExpectPol(wm, OPPONENT_1_HEAD, 6.00, -20.00, 1.50);
    ExpectPol(wm, OPPONENT_1_LF, 6.10, -21.00, -5.00);
    ExpectPol(wm, OPPONENT_2_RF, 7.00, 30.00, -4.00);
    // Four landmarks and the ball, five parts of team-mate 2, two parts of the first opponent and
    // one of the second: 13 flags in all.
    EXPECT_EQ(FlagCount(wm), 5 + 5 + 2 + 1);

    // the team message came before this vision: applied against an empty one
    EXPECT_FLOAT_EQ(wm.mHearInfo.time, 5.4f);
    EXPECT_EQ(wm.mHearInfo.sender, "-120.50");
    EXPECT_EQ(wm.mHearInfo.msg, "(See (B ( k 1.00 2.00 2135 4)))");
    // The ball's world position comes from the heard k-message, applied because the hear predicate
    // precedes the See in the message; z is not checked here.
    EXPECT_FLOAT_EQ(wm.GetVisionObjectSense(BALL).realPos.x(), 1.0f);
    EXPECT_FLOAT_EQ(wm.GetVisionObjectSense(BALL).realPos.y(), 2.0f);
    ExpectVec(wm.GetVisionObjectSense(TEAMMATE_4_HEAD).realPos, -4.5f, 0.0f, 0.0f);
    EXPECT_EQ(env.ErrorLines(), 0) << env.errors.str();
}

TEST(WorldModelParse, RecordedMessages)
{
    std::vector<std::string> lines;
    for (const char* name : {"perception-see-player.txt", "perception-hear.txt"})
    {
        for (const std::string& l : ReadTestDataLines(name)) lines.push_back(l);
    }
    // Asserted rather than expected so that lines[2] below is never indexed out of range.
    ASSERT_EQ(lines.size(), 3u);

    WorldModelEnv env;
    WorldModel& wm = *env.wm;
    env.Parse(lines[0]);
    EXPECT_EQ(wm.mGameState.play_mode, PM_BeforeKickOff);
    ExpectPol(wm, GOAL_2_R, 13.53, 3.46, 0.96);
    ExpectPol(wm, TEAMMATE_1_RLA, 0.19, -36.21, -22.45);
    ExpectPol(wm, TEAMMATE_1_LLA, 0.18, 34.18, -22.74);
    EXPECT_EQ(FlagCount(wm), 7);
    EXPECT_EQ(wm.mHingeJointSenseMap.size(), 22u);

    // Unum 2 because the team message is only stored, not applied, for unum 1 (see the TeamMessage
    // table).
    wm.mGameState.unum = 2;
    env.Parse(lines[2]);
    EXPECT_EQ(wm.mGameState.play_mode, PM_PlayOn);
    EXPECT_EQ(wm.mHearInfo.sender, "self");
    // ball seen by the earlier vision: only the team-mate part applies
    EXPECT_EQ(wm.GetVisionObjectSense(BALL).realPos.x(), 0.0f);
    ExpectVec(wm.GetVisionObjectSense(TEAMMATE_3_HEAD).realPos, -4.5f, 0.0f, 0.0f);
    EXPECT_EQ(env.ErrorLines(), 0) << env.errors.str();
}

// The same six predicates are joined forward and reversed, and sub-lists inside GS, GYR, FRP and
// HJ are already out of their usual order; both parses must give identical state.
TEST(WorldModelParse, PredicateOrderDoesNotMatter)
{
    const std::vector<std::string> parts = {
        "(time (now 3.5))",
        "(GS (pm KickOff_Left) (t 1.25) (team left) (unum 4))",
        "(GYR (rt 1 2 3) (n torso))",
        "(FRP (f 4 5 6) (c 7 8 9) (n lf))",
        "(HJ (ax 12.5) (n llj3))",
        "(See (B (pol 1 2 3)) (P (id 5) (rfoot (pol 4 5 6)) (team Orvex)))"};
    // Two separate envs so the reversed parse cannot inherit values from the forward one.
    WorldModelEnv a, b;
    std::string forward, backward;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        forward += parts[i];
        backward += parts[parts.size() - 1 - i];
    }
    a.Parse(forward);
    b.Parse(backward);
    for (WorldModelEnv* env : {&a, &b})
    {
        WorldModel& wm = *env->wm;
        EXPECT_FLOAT_EQ(wm.mSimTime, 3.5f);
        EXPECT_EQ(wm.mGameState.unum, 4);
        EXPECT_EQ(wm.mGameState.team_index, TI_LEFT);
        EXPECT_FLOAT_EQ(wm.mGameState.match_time, 1.25f);
        EXPECT_EQ(wm.mGameState.play_mode, PM_KickOff_Left);
        ExpectVec(wm.mGyroAngularVel, 1, 2, 3);
        ExpectVec(wm.mLFForce, 4, 5, 6);
        ExpectVec(wm.mLFCenter, 7, 8, 9);
        EXPECT_FLOAT_EQ(wm.GetHingeJointSense(JID_LLEG_3).angle, 12.5f);
        ExpectPol(wm, BALL, 1, 2, 3);
        ExpectPol(wm, TEAMMATE_5_RF, 4, 5, 6);
        // The ball and team-mate 5's right foot: the team name "Orvex" is what makes the player a
        // team-mate.
        EXPECT_EQ(FlagCount(wm), 2);
    }
}

// Each row: messages parsed in turn, then the game state expected.
TEST(WorldModelParse, GameStateFirstValueWins)
{
    // errors is the expected number of logged lines after all of a row's messages.
    struct Case
    {
        const char* what;
        std::vector<std::string> messages;
        int unum;
        TTeamIndex team;
        TPlayMode mode;
        int errors;
    };
    // The rows show that unum and side, once set, are kept; an unknown side logs one line while an
    // unknown or differently-cased play mode does not; "unknown" sets PM_NONE; an unreadable or
    // non-finite unum leaves 0 yet a later one is still taken; and only the first of repeated
    // sub-lists counts.
    const std::vector<Case> cases = {
        {"first unum and side kept", {"(GS (unum 3) (team right))", "(GS (unum 5) (team left))"}, 3, TI_RIGHT, PM_NONE, 0},
        {"unknown side, later one taken", {"(GS (team blue))", "(GS (team left))"}, 0, TI_LEFT, PM_NONE, 1},
        {"side in another case is unknown", {"(GS (team Left) (pm PlayOn))"}, 0, TI_NONE, PM_PlayOn, 1},
        {"unum from a later message", {"(GS (t 1))", "(GS (unum 7))"}, 7, TI_NONE, PM_NONE, 0},
        {"unknown play mode keeps the previous", {"(GS (pm PlayOn))", "(GS (pm pass_left))"}, 0, TI_NONE, PM_PlayOn, 0},
        {"play mode in another case", {"(GS (pm Goal_Left))", "(GS (pm playon))"}, 0, TI_NONE, PM_Goal_Left, 0},
        {"no pm keeps the mode", {"(GS (pm GameOver))", "(GS (t 3))"}, 0, TI_NONE, PM_GameOver, 0},
        {"unknown maps to none", {"(GS (pm PlayOn))", "(GS (pm unknown))"}, 0, TI_NONE, PM_NONE, 0},
        {"unreadable unum keeps 0", {"(GS (unum x) (team))", "(GS (unum 2))"}, 2, TI_NONE, PM_NONE, 0},
        {"non-finite unum is unreadable", {"(GS (unum nan))", "(GS (unum 1e999))"}, 0, TI_NONE, PM_NONE, 0},
        {"out-of-range unum stored", {"(GS (unum 12))", "(GS (unum 2))"}, 12, TI_NONE, PM_NONE, 0},
        {"only the first of two sub-lists counts", {"(GS (pm PlayOn) (pm GameOver) (unum 4) (unum 6))"}, 4, TI_NONE, PM_PlayOn, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WorldModelEnv env;
        for (const std::string& m : c.messages) env.Parse(m);
        EXPECT_EQ(env.wm->mGameState.unum, c.unum);
        EXPECT_EQ(env.wm->mGameState.team_index, c.team);
        EXPECT_EQ(env.wm->mGameState.play_mode, c.mode);
        EXPECT_EQ(env.ErrorLines(), c.errors) << env.errors.str();
        // The play-mode table must still hold its 18 names after every row, so looking up an
        // unknown mode adds no entry.
        EXPECT_EQ(env.wm->mPlayModeMap.size(), 18u);
    }
}

TEST(WorldModelParse, DispatchByLeadingLetters)
{
    WorldModelEnv env;
    WorldModel& wm = *env.wm;

    // any S predicate is vision; GA is neither game state nor gyro
    env.Parse("(See (B (pol 1 2 3)))");
    // (Sxyz) counts as a vision with no objects; GA touches neither match time nor gyro; GYR
    // without a name is ignored; Hx is read as a hinge joint; both time and tx set the clock, the
    // later one, 3, winning.
    env.Parse("(Sxyz)(GA (t 9) (rt 1 1 1) (n x))(GYR (rt 4 5 6))(Hx (n hj1) (ax 7))(time (now 2))(tx (now 3))");
    EXPECT_TRUE(wm.receive_vision_info);
    EXPECT_EQ(FlagCount(wm), 0);
    EXPECT_EQ(wm.mGameState.match_time, 0.0f);
    // Still zero: GA is not a gyro and the GYR here had no n sub-list.
    ExpectVec(wm.mGyroAngularVel, 0, 0, 0);
    EXPECT_FLOAT_EQ(wm.GetHingeJointSense(JID_HEAD_1).angle, 7.0f);
    EXPECT_FLOAT_EQ(wm.mSimTime, 3.0f);

    // GY reads the gyro with any name; a message of ignored predicates changes nothing
    env.Parse("(GYxx (n a) (rt 1 2 3))(ACC (n torso) (a 1 2 3))(xyz)(Time (now 8))");
    ExpectVec(wm.mGyroAngularVel, 1, 2, 3);
    EXPECT_FLOAT_EQ(wm.mSimTime, 3.0f);
    // The vision flag is false again because this message had no S predicate, so each parse resets
    // it.
    EXPECT_FALSE(wm.receive_vision_info);
}

// Each row: one message into a fresh model; then the foot, gyro and
// joint state expected, and the number of error lines.
TEST(WorldModelParse, SensorReadings)
{
    struct Case
    {
        const char* message;
        salt::Vector3f lfCenter, lfForce, rfForce, gyro;
        float hj1;
        int errors;
    };
    // Zero vector used for every field a row expects untouched.
    const salt::Vector3f z(0, 0, 0);
    // FRP needs n lf or rf and three finite numbers in c and f, and a short c or a NaN in f drops
    // the whole reading; a fourth number is ignored. GYR needs a non-empty name and finite,
    // float-range values. A bad HJ or UJ value is dropped silently, but an unknown joint name, or
    // a UJ missing ax1 or ax2, logs one line.
    const std::vector<Case> cases = {
        {"(FRP (n lf) (c 1 2 3))", {1, 2, 3}, z, z, z, 0, 0},
        {"(FRP (n rf) (f 1 2 3))", z, z, {1, 2, 3}, z, 0, 0},
        {"(FRP (n xf) (c 1 2 3) (f 1 2 3))", z, z, z, z, 0, 0},
        {"(FRP (c 1 2 3) (f 1 2 3))", z, z, z, z, 0, 0},
        {"(FRP (n lf) (c 1 2) (f 4 nan 6))", z, z, z, z, 0, 0},
        {"(FRP (n lf) (c 1 2 3 4) (f 4 5 6))", {1, 2, 3}, {4, 5, 6}, z, z, 0, 0},
        {"(GYR (rt 1 2 3))", z, z, z, z, 0, 0},
        {"(GYR (n) (rt 1 2 3))", z, z, z, z, 0, 0},
        {"(GYR (n torso) (rt 1 inf 3))", z, z, z, z, 0, 0},
        {"(GYR (n torso) (rt 1e39 2 3))", z, z, z, z, 0, 0},
        {"(GYR (n torso) (rt 1 2 3))", z, z, z, {1, 2, 3}, 0, 0},
        {"(HJ (n hj1) (ax 45.5))", z, z, z, z, 45.5f, 0},
        {"(HJ (n hj9) (ax 45.5))", z, z, z, z, 0, 1},
        {"(HJ (n hj1))", z, z, z, z, 0, 0},
        {"(HJ (n hj1) (ax nan))", z, z, z, z, 0, 0},
        {"(HJ (n hj1) (ax))", z, z, z, z, 0, 0},
        {"(HJ (ax 3))", z, z, z, z, 0, 0},
        {"(UJ (n laj1) (ax1 1) (ax2 2))", z, z, z, z, 0, 0},
        {"(UJ (n uj1) (ax1 1) (ax2 2))", z, z, z, z, 0, 1},
        {"(UJ (n hj1) (ax2 2))", z, z, z, z, 0, 1},
        {"(UJ (n hj1) (ax1 1))", z, z, z, z, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        WorldModelEnv env;
        WorldModel& wm = *env.wm;
        env.Parse(c.message);
        EXPECT_EQ(wm.mLFCenter, c.lfCenter);
        EXPECT_EQ(wm.mLFForce, c.lfForce);
        EXPECT_EQ(wm.mRFForce, c.rfForce);
        EXPECT_EQ(wm.mGyroAngularVel, c.gyro);
        // An unset joint reads as angle 0, which is what every row but the valid hj1 one expects.
        EXPECT_EQ(wm.GetHingeJointSense(JID_HEAD_1).angle, c.hj1);
        EXPECT_EQ(env.ErrorLines(), c.errors) << env.errors.str();
    }

    WorldModelEnv env;
    // A UJ on hj2 fills the universal-joint map with both axes, while the two HJ entries go to the
    // hinge map and the later value, 4, wins.
    env.Parse("(UJ (n hj2) (ax1 1.5) (ax2 -2.5))(HJ (n hj2) (ax 3))(HJ (n hj2) (ax 4))");
    ASSERT_EQ(env.wm->mUniversalJointSenseMap.count(JID_HEAD_2), 1u);
    EXPECT_EQ(env.wm->mUniversalJointSenseMap[JID_HEAD_2].angle1, 1.5f);
    EXPECT_EQ(env.wm->mUniversalJointSenseMap[JID_HEAD_2].angle2, -2.5f);
    EXPECT_EQ(env.wm->GetHingeJointSense(JID_HEAD_2).angle, 4.0f);
    // The joint-name table keeps its 22 entries, so unknown names in the rows above added none.
    EXPECT_EQ(env.wm->mJointIDMap.size(), 22u);
}

// Each row: one vision message; the objects expected flagged with their
// distance, and the error lines expected.
TEST(WorldModelParse, VisionEntries)
{
    struct Case
    {
        const char* what;
        const char* message;
        std::vector<std::pair<VisionObject, float> > seen;
        int errors;
    };
    // Players without the exact team name "Orvex" are opponents numbered by order of appearance,
    // an empty P still taking a slot; a team-mate entry without id reuses the last id. An id of 0,
    // negative, or 12 drops that entry's parts with one log line, while a NaN id keeps the
    // remembered one. A tenth opponent is logged. Entries lacking a valid three-number finite pol
    // are skipped silently, unknown names with a pol are logged, and among the non-list parameters
    // one line is logged.
    const std::vector<Case> cases = {
        {"opponents numbered by order", "(See (P (team A) (id 7) (head (pol 1 0 0))) (P (team B) (id 3) (head (pol 2 0 0))))",
         {{OPPONENT_1_HEAD, 1}, {OPPONENT_2_HEAD, 2}}, 0},
        {"opponent without parts still counts", "(See (P (team A) (id 1)) (P (team A) (id 2) (rfoot (pol 2 0 0))))",
         {{OPPONENT_2_RF, 2}}, 0},
        {"no team is an opponent", "(See (P (id 4) (head (pol 1 0 0))))", {{OPPONENT_1_HEAD, 1}}, 0},
        {"team name compared exactly", "(See (P (team orvex) (id 4) (head (pol 1 0 0))))", {{OPPONENT_1_HEAD, 1}}, 0},
        {"team-mate parts", "(See (P (team Orvex) (id 4) (head (pol 1 0 0)) (rfoot (pol 2 0 0))))",
         {{TEAMMATE_4_HEAD, 1}, {TEAMMATE_4_RF, 2}}, 0},
        {"team-mate id carried over", "(See (P (team Orvex) (id 6) (head (pol 1 0 0))) (P (team Orvex) (lfoot (pol 2 0 0))))",
         {{TEAMMATE_6_HEAD, 1}, {TEAMMATE_6_LF, 2}}, 0},
        {"first team-mate without id", "(See (P (team Orvex) (head (pol 1 0 0)) (lfoot (pol 3 0 0))) (B (pol 2 0 0)))",
         {{BALL, 2}}, 1},
        {"team-mate id 12 skipped, next entry read",
         "(See (P (team Orvex) (id 12) (llowerarm (pol 1 0 0)) (head (pol 1 0 0))) (P (team Orvex) (id 2) (head (pol 2 0 0))))",
         {{TEAMMATE_2_HEAD, 2}}, 1},
        {"team-mate id 0", "(See (P (team Orvex) (id 0) (head (pol 1 0 0))))", {}, 1},
        {"team-mate id -3", "(See (P (team Orvex) (id -3) (head (pol 1 0 0))))", {}, 1},
        {"team-mate id nan keeps the remembered one",
         "(See (P (team Orvex) (id 5) (head (pol 1 0 0))) (P (team Orvex) (id nan) (rfoot (pol 2 0 0))))",
         {{TEAMMATE_5_HEAD, 1}, {TEAMMATE_5_RF, 2}}, 0},
        {"tenth opponent unknown",
         "(See (P (head (pol 1 0 0))) (P) (P) (P) (P) (P) (P) (P) (P) (P (head (pol 10 0 0))) (B (pol 5 0 0)))",
         {{OPPONENT_1_HEAD, 1}, {BALL, 5}}, 1},
        {"entry without pol skipped silently", "(See (B (dist 1 2 3)) (XYZ) (F1L (pol 4 5 6)))", {{FLAG_1_L, 4}}, 0},
        {"unknown name with pol logged", "(See (F9X (pol 1 2 3)) (b (pol 1 2 3)) (G1L (pol 7 0 0)))", {{GOAL_1_L, 7}}, 2},
        {"part without pol skipped", "(See (P (team Orvex) (id 3) (head (x 1)) (lfoot (pol 2 0 0))))", {{TEAMMATE_3_LF, 2}}, 0},
        {"pol with too few numbers", "(See (B (pol 1 2)) (F1R (pol 3 4 5)))", {{FLAG_1_R, 3}}, 0},
        {"pol with non-finite numbers", "(See (B (pol nan 1 2)) (F2L (pol 1 inf 2)) (F2R (pol 1 2 1e39)) (G2L (pol 8 1 1)))",
         {{GOAL_2_L, 8}}, 0},
        {"non-list parameters ignored", "(See B 1 2 ((B) (pol 1 2 3)) (3 (pol 1 2 3)) (G2R (pol 9 0 0)))", {{GOAL_2_R, 9}}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WorldModelEnv env;
        WorldModel& wm = *env.wm;
        env.Parse(c.message);
        // Set for every row, even when nothing in the See was read.
        EXPECT_TRUE(wm.receive_vision_info);
        EXPECT_EQ(FlagCount(wm), static_cast<int>(c.seen.size()));
        for (const auto& s : c.seen)
        {
            EXPECT_EQ(wm.vo_loc_num[s.first], 1) << s.first;
            EXPECT_FLOAT_EQ(wm.GetVisionObjectSense(s.first).distance, s.second) << s.first;
        }
        EXPECT_EQ(env.ErrorLines(), c.errors) << env.errors.str();
        // The name table keeps 99 entries and the sense map gains no key of 99 or more, so unknown
        // names create no entries.
        EXPECT_EQ(wm.mVisionObjectMap.size(), 99u);
        for (const auto& e : wm.mVisionSenseMap) EXPECT_LT(static_cast<int>(e.first), 99);
    }
}

TEST(WorldModelParse, VisionClearsFlagsButKeepsReadings)
{
    WorldModelEnv env;
    WorldModel& wm = *env.wm;
    // Field size is set before SetupVisionSenseMap so the landmark positions it builds follow 18 x
    // 12.
    wm.mGameState.fieldlength = 18;
    wm.mGameState.fieldwidth = 12;
    wm.SetupVisionSenseMap();
    env.Parse("(See (F1L (pol 1 2 3)) (B (pol 4 5 6)))");
    env.Parse("(See (F1R (pol 7 8 9)))");
    EXPECT_EQ(FlagCount(wm), 1);
    ExpectPol(wm, FLAG_1_R, 7, 8, 9);
    // the earlier readings stay, only their flags are cleared
    EXPECT_EQ(wm.vo_loc_num[FLAG_1_L], 0);
    EXPECT_DOUBLE_EQ(wm.GetVisionObjectSense(FLAG_1_L).distance, 1.0);
    EXPECT_DOUBLE_EQ(wm.GetVisionObjectSense(BALL).theta, 5.0);
    // FLAG_2_L was never seen, so it keeps the distance SetupVisionSenseMap gave it.
    EXPECT_DOUBLE_EQ(wm.GetVisionObjectSense(FLAG_2_L).distance, -1000.0);
    // the landmark positions are not touched
    EXPECT_FLOAT_EQ(wm.GetVisionObjectSense(FLAG_1_R).realPos.x(), 9.0f);
    // The right flag sits at (fieldlength / 2, fieldwidth / 2) = (9, 6), and the two parses left
    // it alone.
    EXPECT_FLOAT_EQ(wm.GetVisionObjectSense(FLAG_1_R).realPos.y(), 6.0f);
}

// Each row: flags set before, own unum, heard text; what the ball's and
// the team-mate's realPos become (nullptr-like NaN marker: unchanged).
TEST(WorldModelParse, TeamMessage)
{
    // Every realPos is preset to U so any write shows up as a change.
    const float U = 12345.0f; // the preset value: unchanged
    struct Case
    {
        const char* text;
        int unum;
        std::vector<VisionObject> seen;
        float ballX, ballY;
        int mate;
        float mateX, mateY;
    };
    // The ball needs five well-formed fields, a first field of exactly k and in-range coordinates
    // (x 60 or y -50.01 is rejected); the team-mate needs a fifth field in 1..9 and a fourth field
    // within ±28000. Either is skipped if the ball, or any part of that team-mate, is flagged
    // seen; unum 1 stores without applying. Empty, non-numeric, NaN, overflowing, fractional or
    // trailing-text fields reject the whole message; a sixth field is ignored. For fifth fields 12
    // and -3 the rows check team-mates 9 and 1 stay untouched.
    const std::vector<Case> cases = {
        {"k,1.00,2.00,2135,3", 2, {}, 1.0f, 2.0f, 3, -4.5f, 0.0f},
        {"k,-3.25,0.50,-5,9", 5, {}, -3.25f, 0.5f, 9, -10.5f, -8.0f},
        {"k,0,0,70,1", 5, {}, 0, 0, 1, -10.3f, -7.0f},
        {"k,0,0,28000,2", 5, {}, 0, 0, 2, 69.5f, -7.0f},
        {"k,1.00,2.00,2135,3", 1, {}, U, U, 3, U, U},            // the goalkeeper only stores it
        {"m,1.00,2.00,2135,3", 2, {}, U, U, 3, U, U},            // not a team message
        {"kk,1.00,2.00,2135,3", 2, {}, U, U, 3, U, U},           // first field is not k
        {"k,1.00,2.00,2135,3", 2, {BALL}, U, U, 3, -4.5f, 0.0f}, // ball seen
        {"k,1.00,2.00,2135,3", 2, {TEAMMATE_3_RF}, 1.0f, 2.0f, 3, U, U},
        {"k,1.00,2.00,2135,3", 2, {TEAMMATE_3_HEAD}, 1.0f, 2.0f, 3, U, U},
        {"k,1.00,2.00,2135,3", 2, {TEAMMATE_2_HEAD, TEAMMATE_4_HEAD}, 1.0f, 2.0f, 3, -4.5f, 0.0f},
        {"k,1.00,2.00,2135,0", 2, {}, 1.0f, 2.0f, 0, U, U}, // no team-mate 0
        {"k,1.00,2.00,2135,12", 2, {}, 1.0f, 2.0f, 9, U, U},
        {"k,1.00,2.00,2135,-3", 2, {}, 1.0f, 2.0f, 1, U, U},
        {"k,1.00,2.00,28001,3", 2, {}, 1.0f, 2.0f, 3, U, U},
        {"k,1.00,2.00,-28001,3", 2, {}, 1.0f, 2.0f, 3, U, U},
        {"k,60.00,2.00,2135,3", 2, {}, U, U, 3, -4.5f, 0.0f},
        {"k,1.00,-50.01,2135,3", 2, {}, U, U, 3, -4.5f, 0.0f},
        {"k,1.00,2.00,2135", 2, {}, U, U, 3, U, U},
        {"k,1.00,2.00", 2, {}, U, U, 3, U, U},
        {"k", 2, {}, U, U, 3, U, U},
        {"k,,2.00,2135,3", 2, {}, U, U, 3, U, U},
        {"k,abc,2.00,2135,3", 2, {}, U, U, 3, U, U},
        {"k,nan,2.00,2135,3", 2, {}, U, U, 3, U, U},
        {"k,1e999,2.00,2135,3", 2, {}, U, U, 3, U, U},
        {"k,1.00,2.00,21.5,3", 2, {}, U, U, 3, U, U},
        {"k,1.00,2.00,2135,3x", 2, {}, U, U, 3, U, U},
        {"k,1.00,2.00,99999999999,3", 2, {}, U, U, 3, U, U},
        {"k,1.00,2.00,2135,3,extra", 2, {}, 1.0f, 2.0f, 3, -4.5f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.text << " unum " << c.unum);
        WorldModelEnv env;
        WorldModel& wm = *env.wm;
        wm.mGameState.unum = c.unum;
        for (int vo = 0; vo < WorldModel::VISION_OBJECT_NUM; ++vo)
            wm.mVisionSenseMap[static_cast<VisionObject>(vo)].realPos = salt::Vector3f(U, U, U);
        for (VisionObject vo : c.seen) wm.vo_loc_num[vo] = 1;

        env.Parse(std::string("(hear 1.5 self ") + c.text + ")");
        EXPECT_EQ(wm.mHearInfo.sender, "self");
        EXPECT_FLOAT_EQ(wm.mHearInfo.time, 1.5f);

        const salt::Vector3f ball = wm.GetVisionObjectSense(BALL).realPos;
        EXPECT_FLOAT_EQ(ball.x(), c.ballX);
        EXPECT_FLOAT_EQ(ball.y(), c.ballY);
        EXPECT_FLOAT_EQ(ball.z(), U);
        if (c.mate >= 1 && c.mate <= 9)
        {
            // Team-mate n's head is taken as object 5n + 4, e.g. 19 for team-mate 3.
            const salt::Vector3f head = wm.GetVisionObjectSense(static_cast<VisionObject>(5 * c.mate + 4)).realPos;
            EXPECT_FLOAT_EQ(head.x(), c.mateX);
            EXPECT_FLOAT_EQ(head.y(), c.mateY);
            // A written head gets z 0; an untouched one keeps U.
            EXPECT_FLOAT_EQ(head.z(), c.mateX == U ? U : 0.0f);
        }
        // nothing else written, the landmarks and flags above all
        for (int vo = 0; vo < WorldModel::VISION_OBJECT_NUM; ++vo)
        {
            // The ball and that team-mate's head are checked above; every other object must still
            // hold U.
            if (vo == BALL || vo == 5 * c.mate + 4) continue;
            EXPECT_EQ(wm.GetVisionObjectSense(static_cast<VisionObject>(vo)).realPos, salt::Vector3f(U, U, U)) << vo;
        }
        int flags = 0;
        for (int vo = 0; vo < 100; ++vo) flags += wm.vo_loc_num[vo];
        // Hearing never sets a seen flag, so the count equals the flags preset for the row.
        EXPECT_EQ(flags, static_cast<int>(c.seen.size()));
    }
}

TEST(WorldModelParse, HearStoredFieldsAndFailures)
{
    struct Case
    {
        const char* message;
        float time;
        const char* sender;
        const char* msg;
        const char* err;
    };
    // Time, sender and message are read in order and each failure prints its own line to cerr,
    // keeping what was read before it; a self-sent message is stored rewrapped as a See ball
    // entry, other text as is.
    const std::vector<Case> cases = {
        {"(hear 2.5 self k,1,2,3,4)", 2.5f, "self", "(See (B ( k 1 2 3 4)))", ""},
        {"(hear 2.5 -30.5 hello)", 2.5f, "-30.5", "hello", ""},
        {"(hear 2.5 self k)", 2.5f, "self", "(See (B ( k)))", ""},
        {"(hear x self k,1,2,3,4)", 0, "", "", "(WorldModel)Could not get hear time \n"},
        {"(hear nan self k,1,2,3,4)", 0, "", "", "(WorldModel)Could not get hear time \n"},
        {"(hear 2.5 (self) hi)", 2.5f, "", "", "(WorldModel)Could not get sender \n"},
        {"(hear 2.5 self)", 2.5f, "self", "", "(WorldModel)Could not get message \n"},
        {"(hear)", 0, "", "", "(WorldModel)Could not get hear time \n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        WorldModelEnv env;
        env.wm->mGameState.unum = 3;
        std::stringstream err;
        // cerr is pointed at a local buffer to capture the parser's output and restored right
        // after the parse, before any check can return early, so cerr never points at the buffer
        // after it is destroyed.
        std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
        env.Parse(c.message);
        std::cerr.rdbuf(old);
        EXPECT_FLOAT_EQ(env.wm->mHearInfo.time, c.time);
        EXPECT_EQ(env.wm->mHearInfo.sender, c.sender);
        EXPECT_EQ(env.wm->mHearInfo.msg, c.msg);
        EXPECT_EQ(err.str(), c.err);
    }
}

TEST(WorldModelParse, BadMessagesKeepTheState)
{
    WorldModelEnv env;
    WorldModel& wm = *env.wm;
    env.Parse("(time (now 1.5))(GS (unum 2) (team left) (pm PlayOn))(HJ (n hj1) (ax 5))");
    // Each message is empty, unbalanced, cut short, non-numeric, non-finite or 16380 levels deep;
    // none may change the time, game state or joint angle set by the first parse.
    const std::vector<std::string> bad = {
        "",
        "(",
        ")))",
        "(time (now 9.9)",                  // cut before its end
        "(time (now))(time (now abc))",      // missing and non-numeric
        "(time (now 1e999))(time (now nan))",
        "(GS (pm))(HJ (n hj1) (ax -inf))",
        std::string(16380, '('),
        std::string(16380, '(') + std::string(16380, ')'),
        "hear 1 2 3 time now 4",
    };
    for (const std::string& m : bad)
    {
        SCOPED_TRACE(m.substr(0, 40));
        env.Parse(m);
        EXPECT_FLOAT_EQ(wm.mSimTime, 1.5f);
        EXPECT_EQ(wm.mGameState.unum, 2);
        EXPECT_EQ(wm.mGameState.team_index, TI_LEFT);
        EXPECT_EQ(wm.mGameState.play_mode, PM_PlayOn);
        EXPECT_FLOAT_EQ(wm.GetHingeJointSense(JID_HEAD_1).angle, 5.0f);
    }
    // and it still reads a good message after them
    env.Parse(std::string(100, '(') + std::string(100, ')') + "(time (now 2.5))");
    EXPECT_FLOAT_EQ(wm.mSimTime, 2.5f);
}
