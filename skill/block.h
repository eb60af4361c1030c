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
};

DECLARE_CLASS(Block);

#endif
