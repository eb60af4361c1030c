// The framework core: object tree, class registry and the core servers.
#ifndef ZEITGEIST_CORE_H
#define ZEITGEIST_CORE_H

#include "class.h"
#include "node.h"
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <string>

namespace zeitgeist
{

class CoreContext;
class LogServer;
class ScriptServer;
class FileServer;

class Core : public boost::enable_shared_from_this<Core>
{
public:
    Core();
    ~Core();

    // Builds the root, the class tree and the core servers; call once
    // right after construction.
    void Construct(const std::string& dataDir);
    // Detaches every node (running OnUnlink) so nothing keeps others alive.
    void Destruct();

    // The core most recently constructed in this process.
    static boost::shared_ptr<Core> GetCurrent();

    boost::shared_ptr<Node> GetRoot() const { return mRoot; }
    // Node at an absolute path ("//" reads as "/"); empty when missing.
    boost::shared_ptr<Leaf> Get(const std::string& path) const;
    bool Test(const std::string& path) const { return Get(path).get() != nullptr; }

    // Class by registry name ("orvex/WorldModel", "SexpParser").
    boost::shared_ptr<Class> GetClass(const std::string& name) const;
    // Installs a class object under /classes/<classDir>.
    bool RegisterClassObject(const boost::shared_ptr<Class>& classObject, const std::string& classDir);
    // New instance of a registered class; empty when unknown or abstract.
    boost::shared_ptr<Object> New(const std::string& className);

    // Attaches leaf at path, creating missing directory nodes and replacing
    // (unlinking) a node of the same name.
    bool Install(const boost::shared_ptr<Leaf>& leaf, const std::string& path);

    boost::shared_ptr<CoreContext> CreateContext();

    boost::shared_ptr<LogServer> GetLogServer() const { return mLogServer; }
    boost::shared_ptr<ScriptServer> GetScriptServer() const { return mScriptServer; }
    boost::shared_ptr<FileServer> GetFileServer() const { return mFileServer; }

    static std::string CleanPath(const std::string& path);

private:
    boost::shared_ptr<Node> mRoot;
    boost::shared_ptr<LogServer> mLogServer;
    boost::shared_ptr<ScriptServer> mScriptServer;
    boost::shared_ptr<FileServer> mFileServer;
};

class CoreContext
{
public:
    explicit CoreContext(const boost::shared_ptr<Core>& core) : mCore(core) {}

    // Creates an instance of className and installs it at path; runs its
    // OnLink. Empty when the class is unknown, abstract or not a leaf.
    boost::shared_ptr<Leaf> New(const std::string& className, const std::string& path);
    boost::shared_ptr<Leaf> Get(const std::string& path) const { return mCore->Get(path); }
    boost::shared_ptr<Core> GetCore() const { return mCore; }

private:
    boost::shared_ptr<Core> mCore;
};

} // namespace zeitgeist

#endif
