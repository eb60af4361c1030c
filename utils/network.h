#ifndef UTILS_NETWORK_H
#define UTILS_NETWORK_H

#include "../framework/zeitgeist/leaf.h"
#include "../framework/zeitgeist/class.h"
#include <string>

class Network : public zeitgeist::Leaf
{
public:
    Network() {}
    virtual ~Network() {}
    void SetServer(const std::string& host) { mHost = host; }
    void SetPort(int port) { mPort = port; }
    std::string mHost = "127.0.0.1";
    int mPort = 3100;
};

DECLARE_CLASS(Network);

#endif
