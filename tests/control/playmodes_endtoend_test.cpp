// The real agent binary in the versus challenge, fed a recorded run through
// every play mode by the scripted server on loopback.
#include "tests/support/agentprocess.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using orvextest::AgentProcess;
using orvextest::AgentScript;
using orvextest::Frame;
using orvextest::ScriptedServer;

namespace
{
const int kTimeoutMs = 60000;

// Empty when the answer holds the 22 joint commands in the order legs,
// arms, head, each with a finite value; otherwise what is wrong.
std::string CheckJointCommands(const std::string& answer)
{
    // Group 1 is the limb prefix, group 2 a single digit, and group 3 the value up to the closing
    // parenthesis.
    static const std::regex command("\\((lle|rle|lae|rae|he)([0-9]) ([^)]*)\\)");
    int count[3] = {0, 0, 0};  // legs, arms, head
    int last = 0;
    for (std::sregex_iterator it(answer.begin(), answer.end(), command), end; it != end; ++it)
    {
        const std::string value = (*it)[3];
        char* stop = nullptr;
        const double v = std::strtod(value.c_str(), &stop);
        // strtod must consume the whole value, so "1.5x" fails. "nan" and "inf" parse but fail
        // isfinite.
        if (value.empty() || *stop != '\0' || !std::isfinite(v)) return "bad value in " + it->str();
        const std::string group = (*it)[1];
        // "he" maps to 2, lae and rae to 1 (second letter 'a'), and lle and rle to 0.
        const int part = group == "he" ? 2 : (group[1] == 'a' ? 1 : 0);
        // The group index may never decrease; within a group, commands may come in any order.
        if (part < last) return "out of order: " + it->str();
        last = part;
        ++count[part];
    }
    // 12 leg, 8 arm and 2 head commands make the 22.
    if (count[0] != 12 || count[1] != 8 || count[2] != 2)
        return std::to_string(count[0]) + " leg, " + std::to_string(count[1]) + " arm and " +
               std::to_string(count[2]) + " head commands";
    return "";
}

// Collects the distinct names of every (pm ...) tag across all perceptions.
std::set<std::string> PlayModes(const std::vector<std::string>& perceptions)
{
    static const std::regex pm("\\(pm ([A-Za-z_]+)\\)");
    std::set<std::string> modes;
    for (const std::string& p : perceptions)
        for (std::sregex_iterator it(p.begin(), p.end(), pm), end; it != end; ++it) modes.insert((*it)[1]);
    return modes;
}
} // namespace

TEST(PlayModesEndToEnd, VersusChallengeAnswersEveryPerceptionWithFiniteJointCommands)
{
    const std::vector<std::string> perceptions = ReadTestDataLines("perception-playmodes.txt");
    ASSERT_EQ(1241u, perceptions.size());
    const std::set<std::string> expectedModes = {"BeforeKickOff", "KickOff_Left",   "PlayOn",      "KickIn_Right",
                                                 "corner_kick_left", "goal_kick_right", "free_kick_left",
                                                 "offside_right", "Goal_Left",      "KickOff_Right", "GameOver"};
    // Makes sure the recording really covers every play mode before the agent is judged on it.
    ASSERT_EQ(expectedModes, PlayModes(perceptions));

    std::vector<std::string> frames;
    for (const std::string& p : perceptions) frames.push_back(Frame(p));

    // The whole scenario runs once for each attack mode, with a fresh server and agent each time.
    for (int attackMode : {0, 1})
    {
        SCOPED_TRACE(testing::Message() << "attack mode " << attackMode);
        ScriptedServer server(kTimeoutMs);
        std::ostringstream script;
        script << AgentScript(server.Port(), 0) << "set_variable('Agent.Challenge', 1)\n"
               << "set_variable('Agent.AttackMode', " << attackMode << ")\n"
               << orvextest::LeagueFieldScript();
        AgentProcess agent;
        ASSERT_TRUE(agent.Start(script.str(), {"--host", "127.0.0.1"}));
        ASSERT_TRUE(server.Accept(kTimeoutMs));
        // The first frame is the agent's scene message; the perceptions are sent only after it.
        ASSERT_TRUE(server.WaitFrames(1, kTimeoutMs));

        // back to back, without the server's pacing
        server.SendAsync(frames, 0, true);
        ASSERT_TRUE(agent.Wait(kTimeoutMs)) << agent.Stderr();
        EXPECT_EQ(0, agent.ExitCode());
        EXPECT_TRUE(server.WaitSent());

        // the scene message, the init message, then joint commands for
        // every other perception, and for the cycle whose read failed
        const std::vector<std::string> received = server.Frames();
        // With 1241 perceptions, expects 1242 frames (scene plus one answer each), or 1243 when
        // the failed read adds one more answer.
        ASSERT_GE(received.size(), 1 + perceptions.size()) << agent.Stderr().substr(0, 2000);
        ASSERT_LE(received.size(), 2 + perceptions.size());
        EXPECT_EQ("(init (unum 0)(teamname Orvex))", received[1]);
        int bad = 0;
        // Starts after the scene and the init answer, and stops after five bad answers to keep the
        // output short.
        for (std::size_t i = 2; i < received.size() && bad < 5; ++i)
        {
            const std::string problem = CheckJointCommands(received[i]);
            if (!problem.empty())
            {
                ++bad;
                ADD_FAILURE() << "answer " << i << ": " << problem << "\n"
                              << received[i].substr(0, 300);
            }
        }
        // The run must not report an unknown challenge or any missing item.
        EXPECT_EQ(std::string::npos, agent.Stdout().find("Unknown challenge type"));
        EXPECT_EQ(std::string::npos, agent.Stderr().find(" not found\n")) << agent.Stderr().substr(0, 2000);
    }
}
