#ifndef SKILL_ACTION_H
#define SKILL_ACTION_H

#include "../framework/zeitgeist/leaf.h"
#include "../framework/zeitgeist/class.h"
#include <string>

class Action : public zeitgeist::Leaf
{
public:
    Action() {}
    virtual ~Action() {}
    virtual void Execute() = 0;
};

DECLARE_ABSTRACTCLASS(Action);

#endif
