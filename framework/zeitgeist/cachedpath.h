// A reference to the node at a path, looked up again when it has gone.
#ifndef ZEITGEIST_CACHEDPATH_H
#define ZEITGEIST_CACHEDPATH_H

#include "core.h"
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <string>

namespace zeitgeist
{

// Holds the core and the node only weakly, so it keeps neither alive and never stops the node from
// being removed.
template <class T>
class CachedPath
{
public:
    void SetKey(const boost::shared_ptr<Core>& core, const std::string& path)
    {
        mCore = core;
        mPath = path;
        mCache.reset();
    }
    // Looks the node up at once instead of waiting for the first use.
    void Cache(const boost::shared_ptr<Core>& core, const std::string& path) { SetKey(core, path); get(); }
    void Reset() { mCache.reset(); mPath.clear(); mCore.reset(); }

    boost::shared_ptr<T> get() const
    {
        boost::shared_ptr<T> t = mCache.lock();
        if (t.get() == nullptr)
        {
            boost::shared_ptr<Core> core = mCore.lock();
            // With no core or an empty path, the result stays empty; a missing node or one of the
            // wrong type also gives empty, and the lookup is tried again on the next call.
            if (core.get() != nullptr && !mPath.empty())
            {
                t = boost::dynamic_pointer_cast<T>(core->Get(mPath));
                mCache = t;
            }
        }
        return t;
    }
    bool expired() const { return get().get() == nullptr; }
    // Null when no node of type T is found at the path.
    T* operator->() const { return get().get(); }
    const std::string& GetPath() const { return mPath; }

private:
    boost::weak_ptr<Core> mCore;
    std::string mPath;
    mutable boost::weak_ptr<T> mCache;
};

} // namespace zeitgeist

#endif
