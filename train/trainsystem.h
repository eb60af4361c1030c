#ifndef TRAIN_TRAINSYSTEM_H
#define TRAIN_TRAINSYSTEM_H

#include "../framework/zeitgeist/node.h"
#include "../framework/zeitgeist/class.h"
#include <string>

class TrainSystem : public zeitgeist::Node
{
public:
    TrainSystem() {}
    virtual ~TrainSystem() {}
};

DECLARE_ABSTRACTCLASS(TrainSystem);

#endif
