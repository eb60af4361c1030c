// The TCP link to the simulation server. Messages in both directions are
// framed as a 4-byte big-endian length followed by the text.
#ifndef UTILS_NETWORK_H
#define UTILS_NETWORK_H

#include "../framework/rcss/tcpsocket.h"
#include "../framework/zeitgeist/class.h"
#include "../framework/zeitgeist/leaf.h"
#include <string>

class Network : public zeitgeist::Leaf
{
public:
    // Receive buffer: length prefix and payload of one message.
    static const unsigned int BUFFER_SIZE = 16384;
    static const unsigned int MAX_MESSAGE_SIZE = BUFFER_SIZE - 4;

    Network();
    virtual ~Network();

    void OnLink() override {}

    bool Init();
    void Done();
    // An Init of this link has connected to the server (it may be closed since).
    bool HasConnected() const { return mConnected; }

    // Waits without time-out until the socket is readable.
    bool SelectInput();
    bool GetMessage(std::string& msg);
    bool PutMessage(const std::string& msg);

    void SetServer(const std::string& host) { mHost = host; }
    void SetPort(int port) { mPort = port; }
    const std::string& GetServer() const { return mHost; }
    int GetPort() const { return mPort; }

protected:
    bool ReadFailed();

    rcss::net::TCPSocket mSocket;
    std::string mHost;
    int mPort;
    // Outgoing frame, reused from cycle to cycle.
    std::string mFrame;
    bool mConnected;
};

DECLARE_CLASS(Network);

#endif
