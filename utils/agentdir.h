// The agent directory of a node placed in it, and the end of a node whose
// links into that directory fail.
#ifndef UTILS_AGENTDIR_H
#define UTILS_AGENTDIR_H

#include "define.h"
#include "../framework/zeitgeist/leaf.h"
#include "../framework/zeitgeist/node.h"
#include <cstdlib>
#include <iostream>
#include <string>

// The parent's name less as many leading characters as gTeamName has,
// behind gServerPath + gTeamName.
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

// A node that unit links to is missing: reports member and ends the process.
[[noreturn]] inline void LinkFailed(const char* unit, const char* member)
{
    std::cerr << "(" << unit << ") OnLink: assertion failed: " << member << std::endl;
    std::exit(EXIT_FAILURE);
}

#endif
