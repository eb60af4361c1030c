// The framework core's owner: creates the core, registers the framework's
// own classes and runs "zeitgeist.rb".
#ifndef ZEITGEIST_ZEITGEIST_H
#define ZEITGEIST_ZEITGEIST_H

#include "core.h"
#include <string>

namespace zeitgeist
{

class Zeitgeist
{
public:
    Zeitgeist(const std::string& dotName, const std::string& relPathPrefix);
    ~Zeitgeist();

    boost::shared_ptr<Core> GetCore() const { return mCore; }
    const std::string& GetDotName() const { return mDotName; }
    const std::string& GetRelPathPrefix() const { return mRelPathPrefix; }

private:
    boost::shared_ptr<Core> mCore;
    std::string mDotName;
    std::string mRelPathPrefix;
};

} // namespace zeitgeist

#endif
