// The agent directory of a node placed in it: the parent's name less as
// many leading characters as gTeamName has, behind gServerPath + gTeamName.
#ifndef UTILS_AGENTDIR_H
#define UTILS_AGENTDIR_H

#include "define.h"
#include "../framework/zeitgeist/leaf.h"
#include "../framework/zeitgeist/node.h"
#include <string>

inline std::string AgentDirectory(const zeitgeist::Leaf& node)
{
    std::string rest;
    if (boost::shared_ptr<zeitgeist::Node> parent = node.GetParent().lock())
    {
        rest = parent->GetName();
        rest.erase(0, gTeamName.size() < rest.size() ? gTeamName.size() : rest.size());
    }
    return gServerPath + gTeamName + rest;
}

#endif
