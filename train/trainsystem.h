// Base of the training systems that the training server creates by name.
#ifndef TRAIN_TRAINSYSTEM_H
#define TRAIN_TRAINSYSTEM_H

#include "../framework/zeitgeist/cachedpath.h"
#include "../framework/zeitgeist/class.h"
#include "../framework/zeitgeist/node.h"
#include "trainserver.h"

class TrainSystem : public zeitgeist::Node
{
public:
    TrainSystem() {}
    virtual ~TrainSystem() {}

    void OnLink() override;
    void OnUnlink() override;
    virtual bool Init() = 0;
    virtual void Update() = 0;
    virtual void Reset() = 0;

protected:
    zeitgeist::CachedPath<TrainServer> mTrainServer;
};

DECLARE_ABSTRACTCLASS(TrainSystem);

#endif
