#ifndef SKILL_GETUP_H
#define SKILL_GETUP_H

#include "action.h"
#include "../framework/zeitgeist/class.h"
#include <string>

class GetUp : public Action
{
public:
    GetUp() {}
    virtual ~GetUp() {}

    void Execute() override {}
    // Restarts the skill; the parameter is not used.
    void SetParam(boost::any param) override
    {
        (void)param;
        mIsDone = false;
    }
};

DECLARE_CLASS(GetUp);

#endif
