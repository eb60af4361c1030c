#ifndef SKILL_BLOCK_H
#define SKILL_BLOCK_H

#include "action.h"
#include "../framework/zeitgeist/class.h"
#include <string>

class Block : public Action
{
public:
    Block() {}
    virtual ~Block() {}

    void Execute() override {}
    // Takes side and reach of the block and restarts the skill.
    void SetParam(boost::any param) override
    {
        if (const float* p = boost::any_cast<float>(&param)) mParam = *p;
        mIsDone = false;
    }

    float mParam = 0;
};

DECLARE_CLASS(Block);

#endif
