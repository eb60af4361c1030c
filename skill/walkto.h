#ifndef SKILL_WALKTO_H
#define SKILL_WALKTO_H

#include "walk.h"
#include "../framework/zeitgeist/class.h"
#include <string>

class WalkTo : public Walk
{
public:
    WalkTo() {}
    virtual ~WalkTo() {}
    void Execute() override {}
};

DECLARE_CLASS(WalkTo);

#endif
