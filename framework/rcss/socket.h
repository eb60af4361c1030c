// Blocking stream sockets. Calls interrupted by a signal are resumed;
// sends never raise SIGPIPE.
#ifndef RCSS_NET_SOCKET_H
#define RCSS_NET_SOCKET_H

#include "addr.h"
#include <sys/types.h>
#include <cstddef>

namespace rcss
{
namespace net
{

class Socket
{
public:
    typedef int SocketDesc;

    virtual ~Socket();

    // Creates a fresh descriptor, closing any old one; false with errno set.
    bool Open();
    bool IsOpen() const { return mFD >= 0; }
    SocketDesc GetFD() const { return mFD; }

    // False with errno set (EBADF when the socket is closed).
    bool Bind(const Addr& addr);
    bool Connect(const Addr& addr);
    void Close();

    // Bytes read, 0 at the end of the stream, -1 on error (errno set).
    ssize_t Recv(char* buf, std::size_t len);
    // Bytes sent (possibly fewer than len), -1 on error (errno set).
    ssize_t Send(const char* buf, std::size_t len);

protected:
    Socket() : mFD(-1) {}
    virtual SocketDesc DoOpen() = 0;

private:
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    SocketDesc mFD;
};

} // namespace net
} // namespace rcss

#endif
