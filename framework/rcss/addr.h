// IPv4 socket addresses.
#ifndef RCSS_NET_ADDR_H
#define RCSS_NET_ADDR_H

#include <netinet/in.h>
#include <cstdint>
#include <string>

namespace rcss
{
namespace net
{

class Addr
{
public:
    typedef std::uint16_t PortType;
    typedef std::uint32_t HostType; // host byte order

    static const HostType ANY = INADDR_ANY;

    // A numeric address; the default is any local address and any port.
    explicit Addr(PortType port = 0, HostType host = ANY);

    // Resolves host (a name or a dotted address). On failure out is left
    // as it is and error holds the resolver's text.
    static bool Resolve(PortType port, const std::string& host, Addr& out, std::string& error);

    PortType GetPort() const;
    HostType GetHost() const;
    std::string GetHostStr() const;

    const sockaddr_in& GetAddr() const { return mAddr; }

private:
    sockaddr_in mAddr;
};

} // namespace net
} // namespace rcss

#endif
