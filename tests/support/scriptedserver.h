// A scripted stand-in for the simulation server, for tests: listens on
// 127.0.0.1 on a free port, accepts one agent, records every frame the
// agent sends and writes whatever bytes a test hands it, well-formed or not.
// A watchdog shuts the connection down after a deadline, so an agent
// blocked on a read always comes back.
#ifndef TESTS_SUPPORT_SCRIPTEDSERVER_H
#define TESTS_SUPPORT_SCRIPTEDSERVER_H

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvextest
{

// 4-byte big-endian length prefix.
std::string Prefix(std::uint32_t n);
// Prefix of the payload's length followed by the payload.
std::string Frame(const std::string& payload);

class ScriptedServer
{
public:
    explicit ScriptedServer(int watchdogMs = 20000);
    ~ScriptedServer();

    int Port() const { return mPort; }
    // Waits for the agent's connection; false on time-out.
    bool Accept(int timeoutMs = 10000);

    // Writes each piece with its own write, pausing gapMs in between;
    // false when a write fails.
    bool Send(const std::vector<std::string>& pieces, int gapMs = 0);
    bool SendFrame(const std::string& payload) { return Send({Frame(payload)}); }
    // Same from a background thread, accepting the agent first if need be;
    // then a half close when closeAfter.
    void SendAsync(const std::vector<std::string>& pieces, int gapMs = 0, bool closeAfter = false);
    // Waits for the background send; its result.
    bool WaitSent();

    // Half close: the agent reads the end of the stream, and whatever it
    // still sends is recorded.
    void ShutdownWrite();
    // Full close, or an abortive one (reset) when reset.
    void Close(bool reset = false);

    // Waits until at least count frames arrived; false on time-out.
    bool WaitFrames(std::size_t count, int timeoutMs = 10000);
    // Waits until the agent closed its side; false on time-out.
    bool WaitPeerClosed(int timeoutMs = 10000);
    std::vector<std::string> Frames() const;
    // Every byte received, framing included.
    std::string Raw() const;

private:
    void Receive();
    void Watchdog(int ms);
    void StopReceiver();

    int mListenFD;
    int mFD;
    int mPort;

    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::string mRaw;
    std::size_t mParsed;
    std::vector<std::string> mFrames;
    bool mPeerClosed;
    bool mStop;          // ends the watchdog
    bool mStopReceiver;

    std::thread mReceiver;
    std::thread mSender;
    bool mSendResult;
    std::thread mWatchdog;
};

} // namespace orvextest

#endif
