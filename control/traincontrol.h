#ifndef CONTROL_TRAINCONTROL_H
#define CONTROL_TRAINCONTROL_H

#include "../framework/oxygen/simcontrolnode.h"
#include "../framework/zeitgeist/class.h"
#include <string>

class TrainControl : public oxygen::SimControlNode
{
public:
    TrainControl() {}
    virtual ~TrainControl() {}
};

DECLARE_CLASS(TrainControl);

#endif
