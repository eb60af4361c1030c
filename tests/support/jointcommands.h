#ifndef TESTS_SUPPORT_JOINTCOMMANDS_H
#define TESTS_SUPPORT_JOINTCOMMANDS_H

#include <string>

// Every joint at velocity 0, as the agent answers when no skill runs.
const std::string kHoldCommands =
    "(lle1 0)(rle1 0)(lle2 0)(rle2 0)(lle3 0)(rle3 0)(lle4 0)(rle4 0)(lle5 0)(rle5 0)"
    "(lle6 0)(rle6 0)(lae1 0)(rae1 0)(lae2 0)(rae2 0)(lae3 0)(rae3 0)(lae4 0)(rae4 0)"
    "(he2 0)(he1 -0)";

// Number of joint commands in a command string.
inline int CountJointCommands(const std::string& s)
{
    int n = 0;
    for (const char* j : {"(lle", "(rle", "(lae", "(rae", "(he"})
        for (size_t p = s.find(j); p != std::string::npos; p = s.find(j, p + 1)) ++n;
    return n;
}

#endif
