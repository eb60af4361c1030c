// The real agent binary against the scripted server on loopback.
#include "tests/support/testdata.h"
#include "tests/support/agentprocess.h"
#include "tests/support/capture.h"
#include "tests/support/scriptedserver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>

using orvextest::AgentProcess;
using orvextest::AgentScript;
using orvextest::Frame;
using orvextest::Prefix;
using orvextest::RefusingPort;
using orvextest::ScriptedServer;

namespace
{

const std::string kScene = "(scene rsg/agent/nao/nao.rsg)";
const int kTimeoutMs = 30000;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Recorded perception messages, one per line.
std::vector<std::string> Perceptions(std::size_t count)
{
    return ReadTestDataLines("perception-standing.txt", count);
}

TEST(EndToEndTest, AnnouncesTheSceneThinksPerMessageAndExitsWhenTheServerCloses)
{
    const std::vector<std::string> perceptions = Perceptions(5);
    ASSERT_EQ(5u, perceptions.size());
    ScriptedServer server(kTimeoutMs);
    AgentProcess agent;
    ASSERT_TRUE(agent.Start(AgentScript(server.Port(), 0), {"--host", "127.0.0.1"}));
    ASSERT_TRUE(server.Accept(kTimeoutMs));
    ASSERT_TRUE(server.WaitFrames(1, kTimeoutMs));
    EXPECT_EQ(kScene, server.Frames()[0]);

    std::vector<std::string> frames;
    for (const std::string& p : perceptions) frames.push_back(Frame(p));
    server.SendAsync(frames, 5, true);
    ASSERT_TRUE(agent.Wait(kTimeoutMs)) << agent.Stdout() << agent.Stderr();
    EXPECT_EQ(0, agent.ExitCode());
    EXPECT_TRUE(server.WaitPeerClosed());

    // one answer per perception, and perhaps one from the cycle that reads
    // the end of the stream (it thinks again on the last perception)
    const std::vector<std::string> received = server.Frames();
    EXPECT_EQ(kScene, received[0]);
    EXPECT_GE(received.size(), 1 + perceptions.size());
    EXPECT_LE(received.size(), 2 + perceptions.size());
    const std::string where = "127.0.0.1:" + std::to_string(server.Port()) + "\n";
    EXPECT_TRUE(Contains(agent.Stdout(), "connecting to TCP " + where)) << agent.Stdout();
    EXPECT_TRUE(Contains(agent.Stdout(), "closed connection to " + where)) << agent.Stdout();
    EXPECT_TRUE(Contains(agent.Stderr(), "(GetMessage) ERROR:  read returned error '")) << agent.Stderr();
}

TEST(EndToEndTest, BadInputEndsTheRunCleanly)
{
    enum EEnd
    {
        KEEP_OPEN,
        CLOSE,
        RESET
    };
    struct Case
    {
        const char* name;
        std::vector<std::string> pieces;
        EEnd end;
        std::vector<std::string> reports; // one of them on standard error
    };
    const std::vector<Case> cases = {
        {"over-long message", {Frame("(time (now 1))"), Prefix(16381) + std::string(100, 'x')}, KEEP_OPEN,
         {"too long message; aborting\n"}},
        {"largest 32-bit length", {Prefix(0xFFFFFFFFu)}, KEEP_OPEN, {"too long message; aborting\n"}},
        {"close in the middle of a message", {Frame("(time (now 1))"), Prefix(50) + "(time"}, CLOSE,
         {"(GetMessage) ERROR:  read returned error '"}},
        // the reset may reach the agent's answer to the frame before its next read
        {"connection reset", {Frame("(time (now 1))")}, RESET,
         {"(GetMessage) ERROR:  read returned error '", "(PutMessage) ERROR:  send returned error '"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedServer server(kTimeoutMs);
        AgentProcess agent;
        ASSERT_TRUE(agent.Start(AgentScript(server.Port(), 0), {"--host", "127.0.0.1"}));
        ASSERT_TRUE(server.Accept(kTimeoutMs));
        ASSERT_TRUE(server.WaitFrames(1, kTimeoutMs));
        server.SendAsync(c.pieces, 10, c.end == CLOSE);
        if (c.end == RESET) server.Close(true);

        ASSERT_TRUE(agent.Wait(kTimeoutMs)) << agent.Stderr();
        EXPECT_EQ(0, agent.ExitCode());
        bool reported = false;
        for (const std::string& r : c.reports) reported = reported || Contains(agent.Stderr(), r);
        EXPECT_TRUE(reported) << agent.Stderr();
        EXPECT_TRUE(Contains(agent.Stdout(), "closed connection to 127.0.0.1:" + std::to_string(server.Port())))
            << agent.Stdout();
        if (c.end == KEEP_OPEN)
        {
            // the agent closed the link itself
            EXPECT_TRUE(server.WaitPeerClosed());
        }
    }
}

// A run that never reached its server ends with status 1, so that a
// script or process manager can tell it from a game that was played.
TEST(EndToEndTest, UnreachableServerEndsTheRunAfterOneCycleWithStatusOne)
{
    RefusingPort refusing;
    struct Case
    {
        const char* name;
        std::string host;
        std::string connectReport;
    };
    const std::vector<Case> cases = {
        {"connection refused", "127.0.0.1", "connection failed with: 'Connection refused'\n"},
        {"host that does not resolve", "nonexistent.invalid", "connection failed with: '"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AgentProcess agent;
        ASSERT_TRUE(agent.Start(AgentScript(refusing.Port(), 0), {"--host", c.host}));
        ASSERT_TRUE(agent.Wait(kTimeoutMs)) << agent.Stderr();
        EXPECT_EQ(1, agent.ExitCode());
        const std::string err = agent.Stderr();
        const std::size_t connect = err.find(c.connectReport);
        const std::size_t send = err.find("(PutMessage) ERROR:  send returned error 'Bad file descriptor' \n");
        const std::size_t read = err.find("(GetMessage) ERROR:  read returned error 'Bad file descriptor' \n");
        ASSERT_NE(std::string::npos, connect) << err;
        ASSERT_NE(std::string::npos, send) << err;
        ASSERT_NE(std::string::npos, read) << err;
        EXPECT_LT(connect, send);
        EXPECT_LT(send, read);
        // one cycle: one read failure
        EXPECT_EQ(std::string::npos, err.find("(GetMessage)", read + 1)) << err;
        const std::string where = c.host + ":" + std::to_string(refusing.Port()) + "\n";
        // the think step of that one cycle may log in between
        const std::string out = agent.Stdout();
        const std::size_t opened = out.find("connecting to TCP " + where);
        const std::size_t closed = out.find("closed connection to " + where);
        EXPECT_NE(std::string::npos, opened) << out;
        EXPECT_NE(std::string::npos, closed) << out;
        EXPECT_LT(opened, closed) << out;
    }
}

// Processor time the agent uses from its scene message to its exit while
// it handles count messages sent back to back.
double CpuForMessages(float thinkingTime, std::size_t count)
{
    ScriptedServer server(kTimeoutMs);
    AgentProcess agent;
    EXPECT_TRUE(agent.Start(AgentScript(server.Port(), thinkingTime), {"--host", "127.0.0.1"}));
    EXPECT_TRUE(server.Accept(kTimeoutMs));
    EXPECT_TRUE(server.WaitFrames(1, kTimeoutMs));
    const double before = agent.CurrentCpuMs();
    std::vector<std::string> frames;
    for (std::size_t i = 0; i < count; ++i) frames.push_back(Frame("(time (now " + std::to_string(i) + "))"));
    server.SendAsync(frames, 0, true);
    EXPECT_TRUE(agent.Wait(kTimeoutMs));
    EXPECT_EQ(0, agent.ExitCode());
    return agent.CpuMs() - before;
}

TEST(EndToEndTest, ThinkingTimePacesByProcessorTime)
{
    const std::size_t count = 25;
    const double paced = CpuForMessages(10.0f, count);
    const double unpaced = CpuForMessages(0.0f, count);
    // every cycle after the first waits 10 ms of processor time; the
    // first counts from the driver's creation. One clock tick of slack.
    EXPECT_GE(paced, (count - 1) * 10.0 - 10.0) << "unpaced: " << unpaced;
    EXPECT_GE(paced - unpaced, count * 10.0 / 2) << "paced: " << paced << " unpaced: " << unpaced;
}

// A stop request from outside (kill, timeout, a process manager) ends the
// run like Ctrl-C: the cycle finishes, the link closes, exit status 0.
TEST(EndToEndTest, StopSignalsEndTheRunWithinOneSecond)
{
    const std::vector<std::string> perceptions = Perceptions(300);
    ASSERT_EQ(300u, perceptions.size());
    std::vector<std::string> frames;
    for (const std::string& p : perceptions) frames.push_back(Frame(p));

    for (int sig : {SIGTERM, SIGHUP, SIGINT})
    {
        SCOPED_TRACE(strsignal(sig));
        ScriptedServer server(kTimeoutMs);
        AgentProcess agent;
        ASSERT_TRUE(agent.Start(AgentScript(server.Port(), 0), {"--host", "127.0.0.1"}));
        ASSERT_TRUE(server.Accept(kTimeoutMs));
        ASSERT_TRUE(server.WaitFrames(1, kTimeoutMs));
        // the server's pace: one perception every 20 ms
        server.SendAsync(frames, 20);
        ASSERT_TRUE(server.WaitFrames(20, kTimeoutMs));

        const auto sent = std::chrono::steady_clock::now();
        ASSERT_TRUE(agent.Signal(sig));
        ASSERT_TRUE(agent.Wait(kTimeoutMs)) << agent.Stderr();
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent).count();
        EXPECT_LT(took, 1000);
        EXPECT_EQ(0, agent.ExitCode());
        EXPECT_TRUE(Contains(agent.Stdout(), "closed connection to 127.0.0.1:" + std::to_string(server.Port())))
            << agent.Stdout();
        EXPECT_TRUE(server.WaitPeerClosed());
        server.Close();
    }
}

} // namespace
