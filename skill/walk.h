#ifndef SKILL_WALK_H
#define SKILL_WALK_H

#include "action.h"
#include "../framework/zeitgeist/class.h"
#include <string>

class Walk : public Action
{
public:
    Walk() {}
    virtual ~Walk() {}
};

DECLARE_ABSTRACTCLASS(Walk);

#endif
