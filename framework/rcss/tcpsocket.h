// A TCP (IPv4 stream) socket, opened on construction.
#ifndef RCSS_NET_TCPSOCKET_H
#define RCSS_NET_TCPSOCKET_H

#include "socket.h"

namespace rcss
{
namespace net
{

class TCPSocket : public Socket
{
public:
    TCPSocket() { Open(); }

protected:
    SocketDesc DoOpen() override;
};

} // namespace net
} // namespace rcss

#endif
