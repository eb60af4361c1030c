/*
 * Implements the framed TCP exchange with the simulation server. Init binds, resolves the host and
 * connects, and closes the socket on any failure; Done closes it. GetMessage blocks in
 * SelectInput, then reads the 4-byte length and the payload into the shared buffer. PutMessage
 * puts the length in front of the text and sends until every byte is out. Both directions loop
 * because Recv and Send may move fewer bytes than asked.
 */
#include "network.h"

#include <arpa/inet.h>
#include <poll.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace
{
// Shared by all reads: one message at a time.
char gBuffer[Network::BUFFER_SIZE];
} // namespace

Network::Network() : mHost("127.0.0.1"), mPort(3100), mConnected(false) {}

Network::~Network() {}

bool Network::Init()
{
    std::cout << "connecting to TCP " << mHost << ":" << mPort << std::endl;

    // Port 0 on any local address lets the system choose the local endpoint.
    if (!mSocket.Bind(rcss::net::Addr(0, rcss::net::Addr::ANY)))
    {
        std::cerr << "failed to bind socket with '" << std::strerror(errno) << "'" << std::endl;
        mSocket.Close();
        return false;
    }

    rcss::net::Addr server;
    std::string error;
    if (!rcss::net::Addr::Resolve(static_cast<rcss::net::Addr::PortType>(mPort), mHost, server, error))
    {
        std::cerr << "connection failed with: '" << error << "'" << std::endl;
        mSocket.Close();
        return false;
    }
    if (!mSocket.Connect(server))
    {
        std::cerr << "connection failed with: '" << std::strerror(errno) << "'" << std::endl;
        mSocket.Close();
        return false;
    }
    mConnected = true;
    return true;
}

void Network::Done()
{
    mSocket.Close();
    std::cout << "closed connection to " << mHost << ":" << mPort << std::endl;
}

bool Network::SelectInput()
{
    // poll rather than select: no limit on the descriptor's value.
    pollfd p;
    p.fd = mSocket.GetFD();
    p.events = POLLIN;
    p.revents = 0;
    if (p.fd < 0)
    {
        errno = EBADF;
        return false;
    }
    // A time-out of -1 blocks until data, hang-up or error; if a signal interrupts poll, it
    // returns -1 and this returns false.
    return ::poll(&p, 1, -1) > 0;
}

bool Network::ReadFailed()
{
    std::cerr << "(GetMessage) ERROR: " << " read returned error '" << std::strerror(errno) << "' " << std::endl;
    return false;
}

bool Network::GetMessage(std::string& msg)
{
    std::size_t got = 0;
    while (got < 4)
    {
        SelectInput();
        // Cleared so the message printed on failure reflects this Recv; a return of 0 (peer
        // closed) also counts as failure.
        errno = 0;
        const ssize_t n = mSocket.Recv(gBuffer + got, 4 - got);
        if (n <= 0) return ReadFailed();
        got += static_cast<std::size_t>(n);
    }

    std::uint32_t len;
    std::memcpy(&len, gBuffer, 4);
    len = ntohl(len);
    // At most 16380, so the prefix and the payload fit together in the 16384-byte buffer.
    if (len > MAX_MESSAGE_SIZE)
    {
        std::cerr << "too long message; aborting" << std::endl;
        return false;
    }

    char* payload = gBuffer + 4;
    got = 0;
    while (got < len)
    {
        if (!SelectInput()) return ReadFailed();
        errno = 0;
        const ssize_t n = mSocket.Recv(payload + got, len - got);
        if (n <= 0) return ReadFailed();
        got += static_cast<std::size_t>(n);
    }

    // The text ends at the first NUL byte within the payload, if there is one.
    msg.assign(payload, strnlen(payload, len));
    return true;
}

bool Network::PutMessage(const std::string& msg)
{
    // An empty message sends nothing, not even a zero length prefix.
    if (msg.empty()) return true;

    const std::uint32_t len = htonl(static_cast<std::uint32_t>(msg.size()));
    mFrame.assign(reinterpret_cast<const char*>(&len), 4);
    mFrame += msg;
    const std::string& frame = mFrame;

    std::size_t sent = 0;
    while (sent < frame.size())
    {
        errno = 0;
        const ssize_t n = mSocket.Send(frame.data() + sent, frame.size() - sent);
        if (n <= 0)
        {
            std::cerr << "(PutMessage) ERROR: " << " send returned error '" << std::strerror(errno) << "' "
                      << std::endl;
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}
