// Registration of the oxygen classes with the class registry.
#ifndef OXYGEN_OXYGEN_H
#define OXYGEN_OXYGEN_H

namespace zeitgeist
{
class Core;
}

namespace oxygen
{
void RegisterClasses(zeitgeist::Core& core);
}

#endif
