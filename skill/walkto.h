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
    // Takes a WalkToParam and restarts the walk.
    void SetParam(boost::any param) override;
    // New target without a restart.
    void ResetTarget(boost::any param) override;

    WalkToParam mParam;
};

DECLARE_CLASS(WalkTo);

#endif
