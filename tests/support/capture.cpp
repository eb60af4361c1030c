#include "capture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace orvextest
{

RefusingPort::RefusingPort() : mFD(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), mPort(0)
{
    sockaddr_in a;
    std::memset(&a, 0, sizeof(a));
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(a);
    // The port stays 0 when socket, bind or getsockname fails.
    if (mFD >= 0 && ::bind(mFD, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
        ::getsockname(mFD, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        mPort = ntohs(a.sin_port);
}

RefusingPort::~RefusingPort()
{
    if (mFD >= 0) ::close(mFD);
}

} // namespace orvextest
