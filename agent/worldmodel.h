#ifndef AGENT_WORLDMODEL_H
#define AGENT_WORLDMODEL_H

#include "../framework/zeitgeist/leaf.h"
#include "../framework/zeitgeist/class.h"
#include <string>

class WorldModel : public zeitgeist::Leaf
{
public:
    WorldModel() {}
    virtual ~WorldModel() {}
};

DECLARE_CLASS(WorldModel);

#endif
