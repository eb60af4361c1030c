// Static registry of the simulator plugin classes.
#ifndef PLUGIN_PLUGIN_H
#define PLUGIN_PLUGIN_H

#include "../framework/zeitgeist/zeitgeist.h"

namespace plugin
{

class Plugin
{
public:
    // Registers the 25 plugin classes at the root of the class registry.
    explicit Plugin(zeitgeist::Zeitgeist& zg);
    virtual ~Plugin();
};

} // namespace plugin

#endif
