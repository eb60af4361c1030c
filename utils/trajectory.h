#ifndef UTILS_TRAJECTORY_H
#define UTILS_TRAJECTORY_H

#include "../framework/zeitgeist/leaf.h"
#include "../framework/zeitgeist/class.h"
#include <string>

class Trajectory : public zeitgeist::Leaf
{
public:
    Trajectory() {}
    virtual ~Trajectory() {}
};

DECLARE_CLASS(Trajectory);

#endif
