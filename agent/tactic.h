#ifndef AGENT_TACTIC_H
#define AGENT_TACTIC_H

#include "../framework/zeitgeist/leaf.h"
#include "../framework/zeitgeist/class.h"
#include <string>

class Tactic : public zeitgeist::Leaf
{
public:
    Tactic() {}
    virtual ~Tactic() {}
};

DECLARE_CLASS(Tactic);

#endif
