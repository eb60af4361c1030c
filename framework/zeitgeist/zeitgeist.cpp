/*
 * Creates the core, constructs it on the data directory (ORVEX_DATA_DIR, or "data" when the build
 * does not set it), runs zeitgeist.rb through its script server, and destructs the core on
 * destruction.
 */
#include "zeitgeist.h"
#include "scriptserver.h"

#ifndef ORVEX_DATA_DIR
#define ORVEX_DATA_DIR "data"
#endif

namespace zeitgeist
{

Zeitgeist::Zeitgeist(const std::string& dotName, const std::string& relPathPrefix)
    : mCore(new Core()), mDotName(dotName), mRelPathPrefix(relPathPrefix)
{
    mCore->Construct(ORVEX_DATA_DIR);
    mCore->GetScriptServer()->Run("zeitgeist.rb");
}

Zeitgeist::~Zeitgeist() { mCore->Destruct(); }

} // namespace zeitgeist
