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

    void OnLink() override { Action::OnLink(); }
    void Execute() override {}
    // Takes the kick variant k and restarts the skill.
    void SetParam(boost::any param) override
    {
        if (const int* p = boost::any_cast<int>(&param)) mParam = *p;
        mIsDone = false;
    }

    int mParam = 0;
};

DECLARE_CLASS(Kick);

#endif
