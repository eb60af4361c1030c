/*
 * Script commands setServer and setPort each take exactly one argument of the matching type, text
 * or integer; a wrong count or type returns false and leaves the setting unchanged.
 */
#include "network.h"


FUNCTION(Network, setServer)
{
    if (in.GetSize() != 1) return false;
    std::string host;
    zeitgeist::ParameterList::TVector_const_iterator i = in.begin();
    if (!in[0].IsText() || !in.AdvanceValue(i, host)) return false;
    obj->SetServer(host);
    return true;
}

FUNCTION(Network, setPort)
{
    if (in.GetSize() != 1) return false;
    int port = 0;
    zeitgeist::ParameterList::TVector_const_iterator i = in.begin();
    if (in[0].GetType() != zeitgeist::ParamValue::eInt || !in.AdvanceValue(i, port)) return false;
    obj->SetPort(port);
    return true;
}

void CLASS(Network)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Leaf);
    DEFINE_FUNCTION(setServer);
    DEFINE_FUNCTION(setPort);
}
