// The real binary fed recorded perceptions: the get-up at the start of a
// game and a kick whose poses are never reached run to their end.
#include "tests/support/agentprocess.h"
#include "tests/support/jointcommands.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testdata.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using orvextest::AgentProcess;
using orvextest::AgentScript;
using orvextest::ScriptedServer;

namespace
{
const int kTimeoutMs = 30000;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Perception with its time moved by shift seconds.
std::string Shifted(const std::string& p, double shift)
{
    const std::string tag = "(time (now ";
    const size_t a = p.find(tag);
    if (a == std::string::npos) return p;
    const size_t b = a + tag.size(), e = p.find(')', b);
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", std::atof(p.c_str() + b) + shift);
    return p.substr(0, b) + t + p.substr(e);
}

// Runs the binary with the given challenge (and script lines) on the
// perceptions, one at a time, each answered before the next is sent; the
// answers in order.
std::vector<std::string> Answers(int challenge, const std::vector<std::string>& perceptions,
                                 const std::string& script = "")
{
    ScriptedServer server(120000);
    AgentProcess agent;
    std::vector<std::string> answers;
    EXPECT_TRUE(agent.Start(AgentScript(server.Port(), 0) + "set_variable('Agent.Challenge', " +
                                std::to_string(challenge) + ")\n" + script,
                            {"--host", "127.0.0.1"}));
    EXPECT_TRUE(server.Accept(kTimeoutMs));
    EXPECT_TRUE(server.WaitFrames(1, kTimeoutMs));
    for (size_t i = 0; i < perceptions.size(); ++i)
    {
        EXPECT_TRUE(server.SendFrame(perceptions[i]));
        if (!server.WaitFrames(i + 2, kTimeoutMs))
        {
            ADD_FAILURE() << "no answer to perception " << i << "\n" << agent.Stderr();
            break;
        }
    }
    server.ShutdownWrite();
    EXPECT_TRUE(agent.Wait(kTimeoutMs));
    const std::vector<std::string> frames = server.Frames();
    // the answers to the perceptions; the cycle that reads the end of the
    // stream may answer once more
    for (size_t i = 1; i < frames.size() && answers.size() < perceptions.size(); ++i) answers.push_back(frames[i]);
    return answers;
}

void ExpectFinite(const std::vector<std::string>& answers)
{
    for (size_t i = 0; i < answers.size(); ++i)
    {
        EXPECT_FALSE(Contains(answers[i], "nan")) << i << ": " << answers[i];
        EXPECT_FALSE(Contains(answers[i], "inf")) << i << ": " << answers[i];
    }
}
} // namespace

// The first six perceptions carry no foot force: the third think step takes
// the get-up up. It plays the unclear case for its 158 cycles; then the
// goalkeeper's team message and the formation beam come back.
TEST(SkillsEndToEnd, GetUpAtTheStartOfAGameEnds)
{
    const std::vector<std::string> answers = Answers(1, ReadTestDataLines("perception-standing.txt", 200));
    ASSERT_EQ(200u, answers.size());
    EXPECT_EQ("(init (unum 0)(teamname Orvex))", answers[0]);
    // the third step still beams (before its fall check), then nothing
    // but the get-up's joint commands
    for (size_t i = 2; i < 160; ++i)
    {
        EXPECT_FALSE(Contains(answers[i], "(say")) << i;
        if (i > 2)
        {
            EXPECT_FALSE(Contains(answers[i], "(beam")) << i;
        }
        EXPECT_TRUE(Contains(answers[i], "(lle1 ")) << i;
    }
    // first cycles of the lay-down and of the crouch at the end
    EXPECT_TRUE(Contains(answers[2], "(lae1 -12.217)(rae1 -12.217)")) << answers[2];
    EXPECT_TRUE(Contains(answers[159], "(lae1 -5.235)(rae1 -5.235)")) << answers[159];
    // done: the walk of the formation is taken up and the messages resume
    EXPECT_TRUE(Contains(answers[160], "(say k,")) << answers[160];
    EXPECT_EQ(0u, answers[161].find("(beam -9 0 0)")) << answers[161];
    for (size_t i = 160; i < answers.size(); ++i) EXPECT_TRUE(Contains(answers[i], "(say k,")) << i;
    ExpectFinite(answers);
}

// Kick challenge before kick-off, the robot at (-3, 0), 2.85 m from the kick
// spot: the get-up of the start ends and is not taken up again; the robot
// beams to the kick spot and holds every joint while it waits for play on.
TEST(SkillsEndToEnd, KickChallengeBeamsAndHoldsAfterTheStartGetUp)
{
    const std::vector<std::string> answers =
        Answers(3, ReadTestDataLines("perception-standing.txt", 200), orvextest::LeagueFieldScript());
    ASSERT_EQ(200u, answers.size());
    EXPECT_EQ("(init (unum 0)(teamname Orvex))", answers[0]);
    const std::string beam = "(beam -0.15 0.055 0)";
    const std::string layDown = "(lae1 -12.217)(rae1 -12.217)";  // the unclear case's first pose
    EXPECT_TRUE(Contains(answers[2], layDown)) << answers[2];
    for (size_t i = 1; i < answers.size(); ++i)
        EXPECT_EQ(22, CountJointCommands(answers[i])) << i << ": " << answers[i];
    // the get-up reports done in the step of answer 160: no skill from then on
    EXPECT_TRUE(Contains(answers[159], "(lae1 -5.235)(rae1 -5.235)")) << answers[159];
    EXPECT_EQ(kHoldCommands + "(say k,", answers[160].substr(0, kHoldCommands.size() + 7)) << answers[160];
    for (size_t i = 161; i < answers.size(); ++i)
    {
        EXPECT_EQ(0u, answers[i].find(beam + kHoldCommands + "(say k,")) << i << ": " << answers[i];
        EXPECT_FALSE(Contains(answers[i], layDown)) << i;
    }
    ExpectFinite(answers);
}

// In the recording the joints stay at 0 whatever is commanded, so the kick
// never reaches its crouch: it ends after its phase cap, resting in the slow
// descent, and the kick challenge takes it up again.
TEST(SkillsEndToEnd, KickWhosePoseIsNeverReachedEnds)
{
    std::vector<std::string> perceptions = ReadTestDataLines("perception-playon-start.txt");
    ASSERT_EQ(200u, perceptions.size());
    // then the play-on part once more, its time following on
    const size_t playOn = 55;
    ASSERT_TRUE(Contains(perceptions[playOn], "(pm PlayOn)"));
    ASSERT_FALSE(Contains(perceptions[playOn - 1], "(pm PlayOn)"));
    const double shift = (perceptions.size() - playOn) * 0.02;
    for (size_t i = playOn; i < 200; ++i) perceptions.push_back(Shifted(perceptions[i], shift));

    const std::vector<std::string> answers = Answers(3, perceptions);
    ASSERT_EQ(perceptions.size(), answers.size());
    ExpectFinite(answers);

    const std::string crouch = "(lle3 1.382)(rle3 1.382)";  // descent at a fifth of the crouch
    const std::string slow = "(lle3 6.911)(rle3 6.911)";    // slow descent: the whole crouch
    // the get-up of the start runs up to answer 159; the kick starts in 160
    EXPECT_FALSE(Contains(answers[159], crouch));
    std::vector<size_t> slowAt;
    for (size_t i = 160; i < answers.size(); ++i)
    {
        EXPECT_TRUE(Contains(answers[i], crouch) || Contains(answers[i], slow)) << i << ": " << answers[i];
        EXPECT_TRUE(Contains(answers[i], "(say k,")) << i;
        if (Contains(answers[i], slow)) slowAt.push_back(i);
    }
    // the 152nd cycle of the kick reports done; the next step takes it up anew
    ASSERT_EQ(1u, slowAt.size());
    EXPECT_EQ(160u + 151, slowAt[0]);
    EXPECT_TRUE(Contains(answers[slowAt[0] + 1], crouch));
}
