#ifndef AGENT_OPPMODEL_H
#define AGENT_OPPMODEL_H

#include "../framework/zeitgeist/leaf.h"
#include "../framework/zeitgeist/class.h"
#include <string>

class OppModel : public zeitgeist::Leaf
{
public:
    OppModel() {}
    virtual ~OppModel() {}
};

DECLARE_CLASS(OppModel);

#endif
