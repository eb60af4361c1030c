#ifndef UTILS_KINEMATICS_H
#define UTILS_KINEMATICS_H

#include "../framework/zeitgeist/leaf.h"
#include "../framework/zeitgeist/class.h"
#include <string>

class Kinematics : public zeitgeist::Leaf
{
public:
    Kinematics() {}
    virtual ~Kinematics() {}
};

DECLARE_CLASS(Kinematics);

#endif
