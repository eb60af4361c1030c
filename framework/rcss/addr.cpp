/*
 * Wraps an IPv4 sockaddr_in. Port and host are kept in network byte order inside and given in host
 * order by the accessors. Resolve asks the system resolver for IPv4 stream addresses, takes only
 * the first result and then sets the port on it.
 */
#include "addr.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <cstring>

namespace rcss
{
namespace net
{

Addr::Addr(PortType port, HostType host)
{
    // Zeroing first clears the padding bytes of sockaddr_in before the fields are set.
    std::memset(&mAddr, 0, sizeof(mAddr));
    mAddr.sin_family = AF_INET;
    mAddr.sin_port = htons(port);
    mAddr.sin_addr.s_addr = htonl(host);
}

bool Addr::Resolve(PortType port, const std::string& host, Addr& out, std::string& error)
{
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;

    addrinfo* result = nullptr;
    const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &result);
    if (rc != 0 || result == nullptr)
    {
        error = (rc != 0) ? gai_strerror(rc) : "no address";
        // getaddrinfo can report success with an empty list, hence the second check.
        if (result != nullptr) freeaddrinfo(result);
        return false;
    }

    sockaddr_in a;
    std::memcpy(&a, result->ai_addr, sizeof(a));
    freeaddrinfo(result);
    a.sin_port = htons(port);
    out.mAddr = a;
    return true;
}

Addr::PortType Addr::GetPort() const { return ntohs(mAddr.sin_port); }

Addr::HostType Addr::GetHost() const { return ntohl(mAddr.sin_addr.s_addr); }

std::string Addr::GetHostStr() const
{
    char buf[INET_ADDRSTRLEN] = {0};
    inet_ntop(AF_INET, &mAddr.sin_addr, buf, sizeof(buf));
    return buf;
}

} // namespace net
} // namespace rcss
