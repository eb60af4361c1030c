#ifndef AGENT_BEHAVIOR_H
#define AGENT_BEHAVIOR_H

#include "../framework/zeitgeist/leaf.h"
#include "../framework/zeitgeist/class.h"
#include <string>

class Behavior : public zeitgeist::Leaf
{
public:
    Behavior() {}
    virtual ~Behavior() {}

    // Command string for one perception message.
    std::string Think(const std::string& message) { (void)message; return std::string(); }
};

DECLARE_CLASS(Behavior);

#endif
