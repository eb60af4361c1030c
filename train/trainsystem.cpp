/*
 * Base behaviour of training systems: on linking, each one caches a path to the training server
 * for later use and logs an error when that server is not found.
 */
#include "trainsystem.h"
#include "../framework/zeitgeist/logserver.h"
#include "../utils/define.h"

void TrainSystem::OnLink()
{
    mTrainServer.Cache(GetCore(), gServerPath + "trainserver");
    if (mTrainServer.expired())
    {
        GetLog()->Error() << "(TrainSystem) ERROR: TrainServer get failed" << std::endl;
    }
}

void TrainSystem::OnUnlink() {}
