// Random and mutated perception messages through the parser and the
// readers: nothing may crash, hang or write outside the tables.
#include "worldmodel_testutil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{

// Token pool for random messages. "(", ")" and " " appear several times, so uniform draws give
// them extra weight and produce nesting. The pool mixes names that occur in the full perception
// message with malformed numbers (nan, overflowing and underflowing exponents) and comma lists
// with missing or extra fields.
const std::vector<std::string> kTokens = {
    "(", "(", "(", ")", ")", ")", " ", " ", "time", "now", "GS", "unum", "team", "t", "pm", "GYR", "n", "rt",
    "FRP", "lf", "rf", "c", "f", "HJ", "hj1", "llj6", "ax", "UJ", "ax1", "ax2", "See", "F1L", "G2R", "B", "P",
    "id", "head", "llowerarm", "rlowerarm", "lfoot", "rfoot", "pol", "hear", "self", "Orvex", "left", "right",
    "PlayOn", "GameOver", "0", "1", "-3", "9", "12", "2.5", "-0.00", "nan", "inf", "-inf", "1e999", "1e39",
    "1e-400", "99999999999", "k,1.00,2.00,2135,3", "k,1,2,2135,0", "k,nan,2,-5,19", "k,1,2,3", "k,,,,",
    "k,1e999,1e999,99999999,-3", "\t", "\n", "\"", "x"};

// Joins 0 to 200 uniformly drawn tokens and adds a space after about one in three of them; a
// length of 0 gives an empty message.
std::string RandomMessage(std::mt19937& rng)
{
    std::uniform_int_distribution<std::size_t> pick(0, kTokens.size() - 1);
    std::uniform_int_distribution<int> len(0, 200);
    std::string m;
    const int n = len(rng);
    for (int i = 0; i < n; ++i)
    {
        m += kTokens[pick(rng)];
        if (rng() % 3 == 0) m += ' ';
    }
    return m;
}

// Applies 1 to 8 edits to a copy and stops early once the string is empty, because rng() %
// m.size() needs a non-empty string. Case 1 can insert any byte, including NUL. Case 3 truncates
// at the chosen spot. Case 4 duplicates up to 199 characters of the string itself, and substr
// clips that count at the end.
std::string Mutate(std::string m, std::mt19937& rng)
{
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits && !m.empty(); ++e)
    {
        const std::size_t at = rng() % m.size();
        switch (rng() % 6)
        {
        case 0: m.erase(at, 1 + rng() % 20); break;
        case 1: m.insert(at, 1, static_cast<char>(rng() % 256)); break;
        // The literal has 23 characters, so rng() % 23 always indexes inside it.
        case 2: m[at] = "() ,.-0123456789eknaPBS"[rng() % 23]; break;
        case 3: m.resize(at); break;
        case 4: m.insert(at, m.substr(rng() % m.size(), rng() % 200)); break;
        default: m.insert(at, kTokens[rng() % kTokens.size()]); break;
        }
    }
    return m;
}

// Checked after every parse. The name tables keep their sizes, so no lookup has added a name. Play
// mode and team stay inside their enums. Each visibility flag is 0 or 1 and slot 99 is never set.
// Vision and joint entries have keys in range, both player position lists keep nine entries, and
// time and gyro stay finite.
void CheckInvariants(WorldModel& wm)
{
    ASSERT_EQ(wm.mVisionObjectMap.size(), 99u);
    ASSERT_EQ(wm.mJointIDMap.size(), 22u);
    ASSERT_EQ(wm.mPlayModeMap.size(), 18u);
    ASSERT_GE(wm.mGameState.play_mode, PM_BeforeKickOff);
    ASSERT_LE(wm.mGameState.play_mode, PM_NONE);
    ASSERT_GE(wm.mGameState.team_index, TI_NONE);
    ASSERT_LE(wm.mGameState.team_index, TI_RIGHT);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(wm.vo_loc_num[i] == 0 || wm.vo_loc_num[i] == 1) << i;
    ASSERT_EQ(wm.vo_loc_num[99], 0);
    for (const auto& e : wm.mVisionSenseMap) ASSERT_LT(static_cast<int>(e.first), 99);
    for (const auto& e : wm.mHingeJointSenseMap) ASSERT_TRUE(e.first >= 1 && e.first <= 22);
    ASSERT_EQ(wm.mTeammatePos.size(), 9u);
    ASSERT_EQ(wm.mOpponentPos.size(), 9u);
    ASSERT_TRUE(std::isfinite(wm.mSimTime));
    ASSERT_TRUE(std::isfinite(wm.mGyroAngularVel.Length()));
    // queries keyed by the received uniform number stay in range
    wm.IsPlayerFallDown(wm.mGameState.unum);
    // When unum is 0, unum - 1 wraps to the largest unsigned value, so the out-of-range path of
    // the getter is run as well.
    wm.GetTeammatePos(static_cast<unsigned int>(wm.mGameState.unum - 1));
}

} // namespace

// Parses 6000 messages in turn: a pure random one, a mutated full message, and a mutated random
// prefix joined to the full message. cerr is redirected into a buffer that is emptied every round.
TEST(WorldModelFuzz, RandomAndMutatedMessages)
{
    WorldModelEnv env;
    WorldModel& wm = *env.wm;
    std::mt19937 rng(20240611u);
    const std::string full = FullPerceptionMessage();

    std::stringstream err;
    std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
    for (int i = 0; i < 6000; ++i)
    {
        std::string m;
        switch (i % 3)
        {
        case 0: m = RandomMessage(rng); break;
        case 1: m = Mutate(full, rng); break;
        default: m = Mutate(RandomMessage(rng) + full, rng); break;
        }
        // Every 50th message restarts from a default game state. Every 7th sets unum to 0, 1 or 2,
        // so zero and small numbers reach the unum-keyed queries in CheckInvariants.
        if (i % 50 == 0) wm.mGameState = GameState();
        if (i % 7 == 0) wm.mGameState.unum = static_cast<int>(rng() % 3);
        env.Parse(m);
        CheckInvariants(wm);
        // cerr is restored before FAIL so that the report naming the message index and text
        // reaches the real stream.
        if (HasFatalFailure())
        {
            std::cerr.rdbuf(old);
            FAIL() << "message " << i << ": " << m;
        }
        // Emptying both buffers every round keeps their memory bounded over the 6000 messages.
        err.str("");
        env.errors.str("");
    }
    std::cerr.rdbuf(old);

    // still reads a good message afterwards
    wm.mGameState = GameState();
    // After the fuzzing, an intact message parsed from a reset game state must still give its
    // uniform number and the expected visible entry, so no corrupted state lingers.
    env.Parse(full);
    EXPECT_EQ(wm.mGameState.unum, 3);
    EXPECT_EQ(wm.vo_loc_num[OPPONENT_2_RF], 1);
}
