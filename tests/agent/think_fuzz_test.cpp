// Recorded perceptions with their numbers, names and game state scrambled,
// through the whole think step (world model, roles, tactics, skills): every
// answer must stay well-formed with finite numbers.
#include "tests/agent/behavior_testenv.h"
#include "tests/support/testdata.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{

const char* const kOddNumbers[] = {"nan", "inf", "-inf", "1e30", "-1e30", "1e-30", "0", "-0.00", "99999", "-4000",
                                   "180", "-180", "360", "0.01"};
const char* const kPlayModes[] = {"BeforeKickOff", "KickOff_Left", "KickOff_Right", "PlayOn", "KickIn_Left",
                                  "KickIn_Right", "corner_kick_left", "corner_kick_right", "goal_kick_left",
                                  "goal_kick_right", "offside_left", "offside_right", "GameOver", "Goal_Left",
                                  "Goal_Right", "free_kick_left", "free_kick_right", "unknown_mode"};

bool IsNumberStart(const std::string& m, std::size_t i)
{
    const char c = m[i];
    if (std::isdigit(static_cast<unsigned char>(c))) return i == 0 || m[i - 1] == ' ' || m[i - 1] == '-';
    return c == '-' && i + 1 < m.size() && std::isdigit(static_cast<unsigned char>(m[i + 1])) &&
           (i == 0 || m[i - 1] == ' ');
}

// Replaces about one number in `rate` by an odd one or a random value.
std::string ScrambleNumbers(const std::string& m, std::mt19937& rng, unsigned rate)
{
    std::string out;
    out.reserve(m.size() + 64);
    for (std::size_t i = 0; i < m.size();)
    {
        if (!IsNumberStart(m, i))
        {
            out += m[i++];
            continue;
        }
        std::size_t j = i + 1;
        while (j < m.size() && (std::isdigit(static_cast<unsigned char>(m[j])) || m[j] == '.' || m[j] == 'e'))
            ++j;
        if (rng() % rate == 0)
        {
            if (rng() % 2)
                out += kOddNumbers[rng() % (sizeof(kOddNumbers) / sizeof(kOddNumbers[0]))];
            else
                out += std::to_string(std::uniform_real_distribution<double>(-60, 60)(rng));
        }
        else
            out.append(m, i, j - i);
        i = j;
    }
    return out;
}

// The game state of the message replaced: uniform number, side, play mode.
std::string WithGameState(const std::string& m, int unum, const char* side, const char* pm)
{
    const std::size_t gs = m.find("(GS ");
    if (gs == std::string::npos) return m;
    const std::size_t end = m.find("))", gs);
    if (end == std::string::npos) return m;
    return m.substr(0, gs) + "(GS (unum " + std::to_string(unum) + ") (team " + side + ") (t 12.34) (pm " + pm +
           "))" + m.substr(end + 2);
}

// Every number written in the answer is finite.
void ExpectFiniteNumbers(const std::string& answer)
{
    for (const char* bad : {"nan", "inf"}) ASSERT_EQ(std::string::npos, answer.find(bad)) << answer;
    for (std::size_t i = 0; i < answer.size(); ++i)
    {
        if (!IsNumberStart(answer, i)) continue;
        char* end = nullptr;
        const double v = std::strtod(answer.c_str() + i, &end);
        ASSERT_TRUE(std::isfinite(v)) << answer;
        i = static_cast<std::size_t>(end - answer.c_str());
    }
}

TEST(ThinkFuzz, ScrambledPerceptionsGiveFiniteAnswers)
{
    const std::vector<std::string> recorded = ReadTestDataLines("perception-playmodes.txt");
    ASSERT_FALSE(recorded.empty());
    std::mt19937 rng(20261216);

    // each run: one player on one side, stepping through recorded cycles
    // while the game state and the numbers are scrambled
    for (int run = 0; run < 12; ++run)
    {
        BehaviorAgent a;
        ASSERT_TRUE(a.bh.get() != nullptr);
        a.bh->mChallengeType = Behavior::eVERSUS;
        a.bh->mAttackMode = run % 3 == 2 ? 1 : 0;
        const int unum = 1 + run % 9;
        const char* side = run % 2 ? "right" : "left";
        SCOPED_TRACE("run " + std::to_string(run) + ", number " + std::to_string(unum) + ", " + side);

        std::size_t at = rng() % recorded.size();
        for (int step = 0; step < 250; ++step)
        {
            at = (at + 1) % recorded.size();
            std::string m = recorded[at];
            if (step % 40 == 39)
                m = WithGameState(m, unum, side, kPlayModes[rng() % (sizeof(kPlayModes) / sizeof(kPlayModes[0]))]);
            else if (step > 0)
                m = WithGameState(m, unum, side, step % 200 < 100 ? "PlayOn" : "BeforeKickOff");
            m = ScrambleNumbers(m, rng, step % 10 == 0 ? 3 : 60);

            std::ostringstream sink;
            std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
            const std::string answer = a.bh->Think(m);
            std::cout.rdbuf(old);
            ExpectFiniteNumbers(answer);
            if (HasFatalFailure()) return;
            // joint commands in every answer after the first (checked in play by team roles)
            if (step > 0 && a.bh->mAttackMode == 0) { EXPECT_NE(std::string::npos, answer.find("(he1 ")) << answer; }
        }
        a.log.str("");
    }
}

} // namespace
