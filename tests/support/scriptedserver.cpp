/*
 * Plays the server side of one loopback TCP connection, using up to three background threads that
 * share one mutex and one condition variable. The receiver thread, started by Accept, appends
 * every byte to mRaw and cuts complete length-prefixed frames out of it for WaitFrames and Frames.
 * The sender thread, started by SendAsync, accepts if needed and then writes. The watchdog thread
 * runs from construction and shuts the socket down at its deadline. Close joins the sender, then
 * stops the receiver, then closes the socket.
 */
#include "scriptedserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace orvextest
{

// The length goes out in network byte order, so 5 becomes the bytes 00 00 00 05.
std::string Prefix(std::uint32_t n)
{
    const std::uint32_t be = htonl(n);
    return std::string(reinterpret_cast<const char*>(&be), 4);
}

std::string Frame(const std::string& payload) { return Prefix(static_cast<std::uint32_t>(payload.size())) + payload; }

// The port stays 0 when socket, bind, listen or getsockname fails; the watchdog starts either way,
// and its deadline counts from here.
ScriptedServer::ScriptedServer(int watchdogMs)
    : mListenFD(-1), mFD(-1), mPort(0), mParsed(0), mPeerClosed(false), mStop(false), mStopReceiver(false), mSendResult(false)
{
    mListenFD = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a;
    std::memset(&a, 0, sizeof(a));
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof(a);
    if (mListenFD >= 0 && ::bind(mListenFD, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
        ::listen(mListenFD, 4) == 0 && ::getsockname(mListenFD, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    {
        mPort = ntohs(a.sin_port);
    }
    mWatchdog = std::thread(&ScriptedServer::Watchdog, this, watchdogMs);
}

ScriptedServer::~ScriptedServer()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
    }
    mChanged.notify_all();
    if (mWatchdog.joinable()) mWatchdog.join();
    Close();
    if (mListenFD >= 0) ::close(mListenFD);
}

bool ScriptedServer::Accept(int timeoutMs)
{
    // Only one connection is taken: this fails when the listener could not be set up or an agent
    // is already connected.
    if (mListenFD < 0 || mFD >= 0) return false;
    // a signal (the embedded interpreter's handlers) only restarts the wait
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int fd = -1;
    while (fd < 0)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p = {mListenFD, POLLIN, 0};
        // The time left is recomputed on each pass and clamped at 0, so a restarted poll never
        // runs past the original deadline.
        const int rc = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (rc < 0 && errno == EINTR) continue;
        if (rc <= 0) return false;
        fd = ::accept4(mListenFD, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0 && errno != EINTR) return false;
    }
    // TCP_NODELAY disables Nagle's algorithm, so each small piece is sent at once instead of being
    // held back and merged with the next one.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFD = fd;
    }
    // The receiver starts only after mFD is published, so its first poll sees the connection.
    mReceiver = std::thread(&ScriptedServer::Receive, this);
    return true;
}

bool ScriptedServer::Send(const std::vector<std::string>& pieces, int gapMs)
{
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        if (i > 0 && gapMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
        const std::string& s = pieces[i];
        std::size_t sent = 0;
        while (sent < s.size())
        {
            // Partial writes are continued from the offset already sent; MSG_NOSIGNAL turns a
            // write to a closed peer into an error instead of SIGPIPE.
            const ssize_t n = ::send(mFD, s.data() + sent, s.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
    }
    return true;
}

void ScriptedServer::SendAsync(const std::vector<std::string>& pieces, int gapMs, bool closeAfter)
{
    // Any earlier sender is joined first, because assigning to a joinable std::thread calls
    // std::terminate.
    WaitSent();
    mSender = std::thread([this, pieces, gapMs, closeAfter]() {
        // With no connection yet, the sender waits up to Accept's default time-out for one.
        if (mFD < 0 && !Accept())
        {
            mSendResult = false;
            return;
        }
        mSendResult = Send(pieces, gapMs);
        if (closeAfter) ShutdownWrite();
    });
}

bool ScriptedServer::WaitSent()
{
    if (mSender.joinable()) mSender.join();
    return mSendResult;
}

void ScriptedServer::ShutdownWrite()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mFD >= 0) ::shutdown(mFD, SHUT_WR);
}

void ScriptedServer::StopReceiver()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopReceiver = true;
    }
    if (mReceiver.joinable()) mReceiver.join();
}

// The sender is joined first because it writes on mFD, and the receiver is stopped before the
// close so it never polls a closed descriptor.
void ScriptedServer::Close(bool reset)
{
    WaitSent();
    StopReceiver();
    std::lock_guard<std::mutex> lock(mMutex);
    if (mFD < 0) return;
    if (reset)
    {
        // Linger on with a zero time makes close send a reset instead of an orderly end.
        linger l = {1, 0};
        ::setsockopt(mFD, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
    }
    ::close(mFD);
    mFD = -1;
}

// Polls in 20 ms slices so a StopReceiver request is seen within one slice; each read is appended
// to mRaw under the lock, and waiters are woken.
void ScriptedServer::Receive()
{
    char buf[65536];
    for (;;)
    {
        int fd;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mStopReceiver) return;
            fd = mFD;
        }
        pollfd p = {fd, POLLIN, 0};
        const int rc = ::poll(&p, 1, 20);
        if (rc == 0 || (rc < 0 && errno == EINTR)) continue;
        // A poll error other than EINTR is treated like a failed read, which ends the thread as a
        // peer close.
        const ssize_t n = (rc > 0) ? ::recv(fd, buf, sizeof(buf), 0) : -1;
        if (n < 0 && errno == EINTR) continue;
        std::lock_guard<std::mutex> lock(mMutex);
        // Both an orderly end (0) and a read error mark the peer closed and end the thread.
        if (n <= 0)
        {
            mPeerClosed = true;
            mChanged.notify_all();
            return;
        }
        mRaw.append(buf, static_cast<std::size_t>(n));
        // mParsed is the offset of the first unparsed byte. For example, with 00 00 00 03 followed
        // by a b, the prefix asks for 3 bytes but only 2 are present, so the loop breaks and waits
        // for the next read.
        while (mRaw.size() - mParsed >= 4)
        {
            std::uint32_t len;
            std::memcpy(&len, mRaw.data() + mParsed, 4);
            len = ntohl(len);
            if (mRaw.size() - mParsed - 4 < len) break;
            mFrames.push_back(mRaw.substr(mParsed + 4, len));
            mParsed += 4 + len;
        }
        mChanged.notify_all();
    }
}

// Every notify on mChanged wakes this loop, but the deadline is fixed, so only the destructor's
// mStop or the time-out ends it. Shutting the socket down makes blocked reads, writes and accepts
// on either side return.
void ScriptedServer::Watchdog(int ms)
{
    std::unique_lock<std::mutex> lock(mMutex);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!mStop)
    {
        if (mChanged.wait_until(lock, deadline) == std::cv_status::timeout)
        {
            // a connection not yet accepted is reset along with the listener
            if (mFD >= 0) ::shutdown(mFD, SHUT_RDWR);
            else if (mListenFD >= 0) ::shutdown(mListenFD, SHUT_RDWR);
            return;
        }
    }
}

bool ScriptedServer::WaitFrames(std::size_t count, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mMutex);
    // Also returns early when the peer closes, yet reports true only if count frames actually
    // arrived.
    return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&]() { return mFrames.size() >= count || mPeerClosed; }) &&
           mFrames.size() >= count;
}

bool ScriptedServer::WaitPeerClosed(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&]() { return mPeerClosed; });
}

// Returns a copy taken under the lock, so the receiver thread may keep appending.
std::vector<std::string> ScriptedServer::Frames() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mFrames;
}

std::string ScriptedServer::Raw() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRaw;
}

} // namespace orvextest
