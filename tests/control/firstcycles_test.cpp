// The real binary against a scripted loopback server fed recorded perceptions.
#include "tests/support/testdata.h"
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Reads exactly n bytes within timeoutMs; false on close, error or timeout.
bool ReadFull(int fd, char* buf, size_t n, int timeoutMs)
{
    // got counts the bytes already stored, so short reads only advance the offset and the loop
    // continues until n bytes have arrived.
    size_t got = 0;
    while (got < n)
    {
        pollfd p{fd, POLLIN, 0};
        // The timeout applies to each wait, not to the whole read, so a slow trickle can take
        // longer than timeoutMs. poll returning 0 (timeout) or -1 (error) both end the read.
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        ssize_t r = read(fd, buf + got, n - got);
        // read returning 0 means the peer closed the stream.
        if (r <= 0) return false;
        got += static_cast<size_t>(r);
    }
    return true;
}

// Reads one frame: a 4-byte big-endian length, then that many payload bytes.
bool ReadMsg(int fd, std::string& msg, int timeoutMs = 10000)
{
    unsigned char len[4];
    if (!ReadFull(fd, reinterpret_cast<char*>(len), 4, timeoutMs)) return false;
    // For example, the bytes 00 00 01 02 give a length of 258.
    size_t n = (size_t(len[0]) << 24) | (size_t(len[1]) << 16) | (size_t(len[2]) << 8) | len[3];
    msg.assign(n, '\0');
    // A zero length yields an empty message with no second read.
    return n == 0 || ReadFull(fd, &msg[0], n, timeoutMs);
}

bool SendMsg(int fd, const std::string& msg)
{
    // Frames the message the way ReadMsg expects, with a network-order length prefix.
    uint32_t n = htonl(static_cast<uint32_t>(msg.size()));
    std::string out(reinterpret_cast<const char*>(&n), 4);
    out += msg;
    // MSG_NOSIGNAL turns a closed peer into a failed send instead of a SIGPIPE that would kill the
    // test process. A partial send also counts as a failure.
    return send(fd, out.data(), out.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(out.size());
}

// The joint-command names of an answer, in order.
std::vector<std::string> JointNames(const std::string& s)
{
    // A name counts only if it is a known prefix plus exactly one more character: "lle3" passes,
    // while "lle" and "lle12" do not.
    static const char* kNames[] = {"lle", "rle", "lae", "rae", "he"};
    std::vector<std::string> names;
    // Takes the token after each '(' up to the next space. Tokens such as init or say fall out at
    // the prefix check.
    for (size_t p = s.find('('); p != std::string::npos; p = s.find('(', p + 1))
    {
        size_t sp = s.find(' ', p);
        if (sp == std::string::npos) break;
        std::string name = s.substr(p + 1, sp - p - 1);
        for (const char* k : kNames)
            if (name.compare(0, std::strlen(k), k) == 0 && name.size() == std::strlen(k) + 1) names.push_back(name);
    }
    return names;
}
} // namespace

// Needs the server link and the per-cycle driver in the binary; enabled once
// they are merged.
TEST(FirstCycles, InitThenTwentyTwoJointCommandsUntilTheServerCloses)
{
    const std::vector<std::string> perceptions = ReadTestDataLines("perception-standing.txt", 30);
    ASSERT_EQ(30u, perceptions.size());

    int srv = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(srv, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, and getsockname reads it back so it can be
    // written into the agent's script.
    addr.sin_port = 0;
    ASSERT_EQ(0, bind(srv, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)));
    ASSERT_EQ(0, listen(srv, 1));
    socklen_t alen = sizeof(addr);
    ASSERT_EQ(0, getsockname(srv, reinterpret_cast<sockaddr*>(&addr), &alen));
    int port = ntohs(addr.sin_port);

    char tmpl[] = "/tmp/orvex-firstcycles-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    {
        // The child changes into this directory, so the binary finds this orvex.rb, which points
        // it at the test port.
        std::ofstream rb(dir + "/orvex.rb");
        rb << "set_variable('Agent.Port', " << port << ")\n"
           << "set_variable('Agent.Challenge', 1)\n"
           << "set_variable('Agent.AttackMode', 0)\n";
    }

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        if (chdir(dir.c_str()) != 0) _exit(127);
        // The child's stdout and stderr go to /dev/null to keep the test output quiet.
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execl(ORVEX_BINARY, ORVEX_BINARY, "--host", "127.0.0.1", static_cast<char*>(nullptr));
        // Reached only if exec fails; _exit skips the parent's atexit handlers, which the child
        // inherited.
        _exit(127);
    }

    pollfd p{srv, POLLIN, 0};
    int conn = -1;
    if (poll(&p, 1, 30000) > 0) conn = accept(srv, nullptr, nullptr);
    EXPECT_GE(conn, 0) << "the agent did not connect";

    if (conn >= 0)
    {
        std::string scene;
        // The agent sends its scene message first, before any perception arrives.
        EXPECT_TRUE(ReadMsg(conn, scene));
        for (size_t i = 0; i < perceptions.size(); ++i)
        {
            ASSERT_TRUE(SendMsg(conn, perceptions[i])) << i;
            std::string answer;
            ASSERT_TRUE(ReadMsg(conn, answer)) << "no answer to perception " << i;
            if (i == 0)
            {
                EXPECT_EQ("(init (unum 0)(teamname Orvex))", answer);
                continue;
            }
            std::vector<std::string> names = JointNames(answer);
            ASSERT_EQ(22u, names.size()) << answer;
            // Legs alternate left and right for each joint index, then arms the same way, then the
            // head with he2 before he1.
            const char* order[] = {"lle1", "rle1", "lle2", "rle2", "lle3", "rle3", "lle4", "rle4",
                                   "lle5", "rle5", "lle6", "rle6", "lae1", "rae1", "lae2", "rae2",
                                   "lae3", "rae3", "lae4", "rae4", "he2",  "he1"};
            for (int k = 0; k < 22; ++k) EXPECT_EQ(order[k], names[k]) << i;
            EXPECT_EQ(std::string::npos, answer.find("(init")) << i;
        }
        // Closing the connection plays the server going away, and the agent is expected to exit on
        // its own.
        close(conn);
    }
    close(srv);

    // The run ends by itself once the server has gone.
    int status = 0;
    bool exited = false;
    // 200 polls 50 ms apart allow about 10 s for the exit.
    for (int t = 0; t < 200 && !exited; ++t)
    {
        if (waitpid(pid, &status, WNOHANG) == pid)
            exited = true;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!exited)
    {
        // The process is killed and reaped anyway, so no child outlives the test.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(exited) << "the agent did not end after the server closed";
    // A process ended by the SIGKILL above is not WIFEXITED, so this fails as well.
    EXPECT_TRUE(WIFEXITED(status));
    std::remove((dir + "/orvex.rb").c_str());
    rmdir(dir.c_str());
}
