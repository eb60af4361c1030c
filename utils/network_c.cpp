#include "network.h"

#include <boost/any.hpp>

FUNCTION(Network, setServer)
{
    if (in.GetSize() != 1) return false;
    const std::string* host = boost::any_cast<std::string>(&in[0]);
    if (host == nullptr) return false;
    obj->SetServer(*host);
    return true;
}

FUNCTION(Network, setPort)
{
    if (in.GetSize() != 1) return false;
    const int* port = boost::any_cast<int>(&in[0]);
    if (port == nullptr) return false;
    obj->SetPort(*port);
    return true;
}

void CLASS(Network)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Leaf);
    DEFINE_FUNCTION(setServer);
    DEFINE_FUNCTION(setPort);
}
