/*
 * Drives Network against a scripted local TCP server and a capture of standard output and error.
 * Each message is a 4-byte big-endian length followed by the payload, with payloads of up to 16380
 * bytes accepted. Connected sets up a connected link and clears the capture, after which a case
 * scripts the server's writes or shutdown. It then checks every value returned by GetMessage or
 * PutMessage and the exact text reported. Failed connections and closed links must fail at once,
 * with their error reports, and leave the caller's string unchanged.
 */
#include "utils/network.h"
#include "tests/support/capture.h"
#include "tests/support/scriptedserver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using orvextest::Capture;
using orvextest::Frame;
using orvextest::Prefix;
using orvextest::RefusingPort;
using orvextest::ScriptedServer;

namespace
{

// Prefixes of the lines written to standard error on a failed read or send; the system error text
// follows inside the quotes.
const std::string kReadFailure = "(GetMessage) ERROR:  read returned error '";
const std::string kSendFailure = "(PutMessage) ERROR:  send returned error '";
const std::string kTooLong = "too long message; aborting\n";

// Init must connect on the first try, and HasConnected must change from false to true only then.
// The capture is cleared so that each case sees only its own reports.
boost::shared_ptr<Network> Connected(ScriptedServer& server, Capture& capture)
{
    boost::shared_ptr<Network> net(new Network);
    net->SetPort(server.Port());
    EXPECT_FALSE(net->HasConnected());
    EXPECT_TRUE(net->Init());
    EXPECT_TRUE(server.Accept());
    EXPECT_TRUE(net->HasConnected());
    capture.Clear();
    return net;
}

std::string Bytes(const char* s, std::size_t n) { return std::string(s, n); }

enum EEnd
{
    KEEP_OPEN,
    CLOSE,
    RESET
};

struct ReadCase
{
    const char* name;
    // Written with pauses so that reads have to assemble frames from partial arrivals.
    std::vector<std::string> pieces; // written one by one, 30 ms apart
    EEnd end;
    std::vector<std::string> messages; // the reads that succeed, in order
    std::string failure;               // then one read fails with this report ("" if none)
};

// Cycles a to z, so a misplaced chunk in a large payload changes the content.
std::string Pattern(std::size_t n)
{
    std::string s(n, 'x');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
}

TEST(NetworkTest, ReadsFramesAsTheyArrive)
{
    // 16380 is the largest payload accepted; a length of 16381 is rejected.
    const std::string full = Pattern(16380);
    const std::vector<ReadCase> cases = {
        {"prefix in two pieces, one byte then three", {Bytes("\0", 1), Bytes("\0\0\3", 3), "abc"}, KEEP_OPEN, {"abc"}, ""},
        {"every byte its own write", {Bytes("\0", 1), Bytes("\0", 1), Bytes("\0", 1), "\5", "h", "e", "l", "l", "o"},
         KEEP_OPEN, {"hello"}, ""},
        {"two frames in one write", {Frame("(a)") + Frame("(bc)")}, KEEP_OPEN, {"(a)", "(bc)"}, ""},
        {"largest payload", {Frame(full)}, KEEP_OPEN, {full}, ""},
        {"largest payload, split", {Frame(full).substr(0, 7000), Frame(full).substr(7000)}, KEEP_OPEN, {full}, ""},
        {"one byte over the limit", {Prefix(16381)}, KEEP_OPEN, {}, kTooLong},
        {"length that wraps when 4 is added", {Prefix(0xFFFFFFFCu)}, KEEP_OPEN, {}, kTooLong},
        {"largest 32-bit length", {Prefix(0xFFFFFFFFu)}, KEEP_OPEN, {}, kTooLong},
        {"zero length", {Prefix(0) + Frame("next")}, KEEP_OPEN, {"", "next"}, ""},
        {"NUL inside the payload", {Frame(Bytes("(ab)\0(cd)", 9))}, KEEP_OPEN, {"(ab)"}, ""},
        {"NUL first", {Frame(Bytes("\0xyz", 4))}, KEEP_OPEN, {""}, ""},
        {"close between messages", {Frame("(a)")}, CLOSE, {"(a)"}, kReadFailure + "Success' \n"},
        {"close inside the prefix", {Bytes("\0\0", 2)}, CLOSE, {}, kReadFailure + "Success' \n"},
        {"close inside the payload", {Prefix(10) + "abc"}, CLOSE, {}, kReadFailure + "Success' \n"},
        {"reset by the server", {}, RESET, {}, kReadFailure + "Connection reset by peer' \n"},
    };

    for (const ReadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // 10000 is handed to ScriptedServer's constructor.
        ScriptedServer server(10000);
        Capture capture;
        boost::shared_ptr<Network> net = Connected(server, capture);

        if (c.end == RESET)
        {
            server.Close(true);
        }
        else
        {
            server.SendAsync(c.pieces, 30, c.end == CLOSE);
        }

        for (const std::string& expected : c.messages)
        {
            // Set beforehand so that a failed read can be seen to leave the string unchanged.
            std::string msg = "previous";
            ASSERT_TRUE(net->GetMessage(msg));
            EXPECT_EQ(expected, msg);
        }
        if (!c.failure.empty())
        {
            std::string msg = "previous";
            EXPECT_FALSE(net->GetMessage(msg));
            EXPECT_EQ("previous", msg);
            EXPECT_EQ(c.failure, capture.Err());
        }
        else
        {
            EXPECT_EQ("", capture.Err());
        }
        EXPECT_EQ("", capture.Out());
        // Each case closes its server and link before the next case starts.
        server.Close();
    }
}

TEST(NetworkTest, WritesOneFramePerNonEmptyMessage)
{
    ScriptedServer server;
    Capture capture;
    boost::shared_ptr<Network> net = Connected(server, capture);

    // bigger than the socket buffers: the send is taken in parts
    const std::string big = Pattern(3 * 1024 * 1024);
    // An empty message writes nothing, so four calls give three frames.
    EXPECT_TRUE(net->PutMessage(""));
    EXPECT_TRUE(net->PutMessage("abc"));
    EXPECT_TRUE(net->PutMessage(big));
    EXPECT_TRUE(net->PutMessage("(x)"));

    ASSERT_TRUE(server.WaitFrames(3));
    EXPECT_EQ(Bytes("\0\0\0\3abc", 7), server.Raw().substr(0, 7));
    // 3 * 1024 * 1024 = 0x00300000, so the big frame's prefix bytes are 00 30 00 00.
    EXPECT_EQ(Bytes("\0\x30\0\0", 4), server.Raw().substr(7, 4));
    const std::vector<std::string> frames = server.Frames();
    ASSERT_EQ(3u, frames.size());
    EXPECT_EQ("abc", frames[0]);
    EXPECT_TRUE(frames[1] == big);
    EXPECT_EQ("(x)", frames[2]);
    // 3 + 4 bytes for "abc", the 4-byte prefix of big, and 3 + 4 bytes for "(x)".
    EXPECT_EQ(7u + 4u + big.size() + 7u, server.Raw().size());
    EXPECT_EQ("", capture.Err());

    // a link that was connected stays counted as such once closed
    net->Done();
    // Done does not reset HasConnected.
    EXPECT_TRUE(net->HasConnected());
}

TEST(NetworkTest, SendToVanishedServerFailsWithoutSignal)
{
    ScriptedServer server;
    Capture capture;
    boost::shared_ptr<Network> net = Connected(server, capture);
    server.Close();

    // the first sends may still be taken by the kernel; a broken pipe must
    // come back as an error, not end the process
    bool failed = false;
    // Up to 200 tries 5 ms apart, about one second, for the closed socket to make a send fail.
    for (int i = 0; i < 200 && !failed; ++i)
    {
        failed = !net->PutMessage("(he1 0.0)");
        if (!failed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(failed);
    const std::string err = capture.Err();
    // The error must begin with the send report; the system text may be either broken pipe or
    // reset.
    EXPECT_EQ(0u, err.find(kSendFailure)) << err;
    EXPECT_TRUE(err.find("Broken pipe") != std::string::npos || err.find("Connection reset by peer") != std::string::npos)
        << err;
}

TEST(NetworkTest, ConnectionFailuresLeaveTheLinkUnusable)
{
    RefusingPort refusing;
    struct Case
    {
        const char* name;
        std::string host;
        int port;
        std::string connectReport; // prefix of standard error
    };
    const std::vector<Case> cases = {
        {"nothing listening", "127.0.0.1", refusing.Port(), "connection failed with: 'Connection refused'\n"},
        {"host that does not resolve", "nonexistent.invalid", 3100, "connection failed with: '"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        boost::shared_ptr<Network> net(new Network);
        net->SetServer(c.host);
        net->SetPort(c.port);
        Capture capture;
        EXPECT_FALSE(net->Init());
        EXPECT_EQ("connecting to TCP " + c.host + ":" + std::to_string(c.port) + "\n", capture.Out());
        // Only the start is fixed, because the resolver's error text varies.
        EXPECT_EQ(0u, capture.Err().find(c.connectReport)) << capture.Err();
        EXPECT_EQ('\n', capture.Err().back());

        // unconnected: both directions fail at once, with their reports
        capture.Clear();
        std::string msg = "kept";
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(net->GetMessage(msg));
        // A link that never connected must not block on a read.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ("kept", msg);
        EXPECT_FALSE(net->PutMessage("(x)"));
        // Both operations report a bad descriptor, which shows no socket is open.
        EXPECT_EQ(kReadFailure + "Bad file descriptor' \n" + kSendFailure + "Bad file descriptor' \n", capture.Err());

        capture.Clear();
        net->Done();
        EXPECT_EQ("closed connection to " + c.host + ":" + std::to_string(c.port) + "\n", capture.Out());
        EXPECT_FALSE(net->HasConnected());  // what the exit status is made of
    }
}

TEST(NetworkTest, PortUsesLow16BitsButIsReportedWhole)
{
    ScriptedServer server;
    boost::shared_ptr<Network> net(new Network);
    // Adding 65536 keeps the low 16 bits, so the connection still reaches the server, while the
    // logs show the whole int.
    const int port = server.Port() + 65536;
    net->SetPort(port);
    Capture capture;
    ASSERT_TRUE(net->Init());
    EXPECT_TRUE(server.Accept());
    net->Done();
    EXPECT_TRUE(server.WaitPeerClosed());
    const std::string where = "127.0.0.1:" + std::to_string(port) + "\n";
    EXPECT_EQ("connecting to TCP " + where + "closed connection to " + where, capture.Out());
    EXPECT_EQ("", capture.Err());

    // after Done the link stays closed
    std::string msg;
    capture.Clear();
    EXPECT_FALSE(net->GetMessage(msg));
    // After Done the descriptor is closed, so a read fails with a bad-descriptor report.
    EXPECT_EQ(kReadFailure + "Bad file descriptor' \n", capture.Err());
}

TEST(NetworkTest, ScriptFunctionsCheckTheirArguments)
{
    CLASS(Network) cls;
    zeitgeist::Class::TCmdProc setServer = cls.GetCmdProc("setServer");
    zeitgeist::Class::TCmdProc setPort = cls.GetCmdProc("setPort");
    ASSERT_NE(nullptr, setServer);
    ASSERT_NE(nullptr, setPort);

    struct Case
    {
        const char* name;
        zeitgeist::Class::TCmdProc fn;
        std::vector<boost::any> args;
        bool result;
        std::string host;
        int port;
    };
    const std::vector<Case> cases = {
        {"server", setServer, {std::string("192.168.7.9")}, true, "192.168.7.9", 3100},
        {"server from an int", setServer, {7}, false, "127.0.0.1", 3100},
        {"server without argument", setServer, {}, false, "127.0.0.1", 3100},
        {"server with two", setServer, {std::string("a"), std::string("b")}, false, "127.0.0.1", 3100},
        {"port", setPort, {3200}, true, "127.0.0.1", 3200},
        {"port from a text", setPort, {std::string("3200")}, false, "127.0.0.1", 3100},
        {"port from a float", setPort, {3200.0f}, false, "127.0.0.1", 3100},
        {"port with two", setPort, {3200, 3201}, false, "127.0.0.1", 3100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        boost::shared_ptr<Network> net(new Network);
        zeitgeist::ParameterList in;
        for (const boost::any& a : c.args) in.AddValue(a);
        const zeitgeist::GCValue r = c.fn(net.get(), in);
        ASSERT_EQ(zeitgeist::GCValue::eBool, r.GetType());
        EXPECT_EQ(c.result, r.AsBool());
        EXPECT_EQ(c.host, net->GetServer());
        EXPECT_EQ(c.port, net->GetPort());
    }
}

} // namespace
