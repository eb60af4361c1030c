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

    // The gait itself is not in yet: the base links only, and a cycle
    // leaves every velocity at zero.
    void OnLink() override { Action::OnLink(); }
    void Execute() override {}
};

DECLARE_ABSTRACTCLASS(Walk);

#endif
