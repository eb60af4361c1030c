#ifndef TRAIN_TRAINSERVER_H
#define TRAIN_TRAINSERVER_H

#include "../framework/zeitgeist/node.h"
#include "../framework/zeitgeist/class.h"
#include <string>

class TrainServer : public zeitgeist::Node
{
public:
    TrainServer() {}
    virtual ~TrainServer() {}
};

DECLARE_CLASS(TrainServer);

#endif
