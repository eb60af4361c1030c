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
};

DECLARE_CLASS(GetUp);

#endif
