/*
 * Implements the blocking socket base on one descriptor that is -1 while closed. Each operation on
 * a closed socket fails with EBADF without calling the system. Subclasses supply only DoOpen;
 * TCPSocket makes an IPv4 TCP descriptor that is closed on exec.
 */
#include "socket.h"
#include "tcpsocket.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rcss
{
namespace net
{

Socket::~Socket() { Close(); }

bool Socket::Open()
{
    Close();
    mFD = DoOpen();
    return mFD >= 0;
}

bool Socket::Bind(const Addr& addr)
{
    if (mFD < 0)
    {
        errno = EBADF;
        return false;
    }
    const sockaddr_in& a = addr.GetAddr();
    return ::bind(mFD, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) == 0;
}

bool Socket::Connect(const Addr& addr)
{
    if (mFD < 0)
    {
        errno = EBADF;
        return false;
    }
    const sockaddr_in& a = addr.GetAddr();
    if (::connect(mFD, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) == 0) return true;
    // After EINTR the attempt carries on, and a second connect would report it as already in
    // progress rather than give its result, so the outcome is awaited by poll instead.
    if (errno != EINTR) return false;

    // An interrupted connect goes on in the background: wait for its outcome.
    for (;;)
    {
        pollfd p = {mFD, POLLOUT, 0};
        const int rc = ::poll(&p, 1, -1);
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0) return false;
        break;
    }
    int err = 0;
    socklen_t len = sizeof(err);
    // SO_ERROR holds the result of the finished attempt; it is copied into errno so callers see
    // the same failure they would from connect.
    if (::getsockopt(mFD, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return false;
    if (err != 0)
    {
        errno = err;
        return false;
    }
    return true;
}

void Socket::Close()
{
    if (mFD < 0) return;
    ::close(mFD);
    mFD = -1;
}

ssize_t Socket::Recv(char* buf, std::size_t len)
{
    if (mFD < 0)
    {
        errno = EBADF;
        return -1;
    }
    ssize_t n;
    do
    {
        n = ::recv(mFD, buf, len, 0);
    } while (n < 0 && errno == EINTR);
    return n;
}

ssize_t Socket::Send(const char* buf, std::size_t len)
{
    if (mFD < 0)
    {
        errno = EBADF;
        return -1;
    }
    ssize_t n;
    do
    {
        n = ::send(mFD, buf, len, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
}

Socket::SocketDesc TCPSocket::DoOpen() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP); }

} // namespace net
} // namespace rcss
