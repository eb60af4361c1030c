#ifndef SKILL_KICK_H
#define SKILL_KICK_H

#include "action.h"
#include "../framework/zeitgeist/class.h"
#include <string>

class Kick : public Action
{
public:
    Kick() {}
    virtual ~Kick() {}
    void Execute() override {}
};

DECLARE_CLASS(Kick);

#endif
