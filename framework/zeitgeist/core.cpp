/*
 * Keeps an object tree of Leaf and Node objects under a Core, with the class registry stored as
 * tree entries below /classes and the log, file and script servers installed below /sys/server.
 * Paths are split on '/' and resolved one child at a time from the root. Install creates missing
 * directory nodes and replaces an entry of the same name. Objects reach their core through their
 * class, or else through the process-wide current core that Construct records. Command and
 * class-support lookups follow base-class names, resolved first in the class's own directory and
 * then through the core.
 */
#include "core.h"
#include "fileserver.h"
#include "logserver.h"
#include "scriptserver.h"
#include "zeitgeist_classes.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <iostream>
#include <sstream>
#include <vector>

namespace zeitgeist
{

namespace
{
// Held weakly so it does not keep the core alive; GetCurrent returns empty once that core has been
// destroyed.
boost::weak_ptr<Core> gCurrentCore;

// Empty segments are dropped, so leading, trailing and doubled slashes vanish: "/sys//server/"
// gives {"sys", "server"}, and "" or "/" gives no parts at all.
std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path)
    {
        if (c == '/')
        {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        }
        else
            cur += c;
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}
} // namespace

// ---- Object

boost::shared_ptr<Core> Object::GetCore() const
{
    // The class is held weakly; when it is gone or has no core, the current core is used instead.
    boost::shared_ptr<Class> c = mClass.lock();
    if (c.get() != nullptr)
    {
        boost::shared_ptr<Core> core = c->GetClassCore();
        if (core.get() != nullptr) return core;
    }
    return Core::GetCurrent();
}

boost::shared_ptr<LogServer> Object::GetLog() const
{
    boost::shared_ptr<Core> core = GetCore();
    if (core.get() != nullptr && core->GetLogServer().get() != nullptr) return core->GetLogServer();
    // One console log, made on first use, is shared by every object whose core or log server is
    // missing.
    static boost::shared_ptr<LogServer> console(new LogServer());
    return console;
}

boost::shared_ptr<ScriptServer> Object::GetScript() const
{
    boost::shared_ptr<Core> core = GetCore();
    return core.get() ? core->GetScriptServer() : boost::shared_ptr<ScriptServer>();
}

boost::shared_ptr<FileServer> Object::GetFile() const
{
    boost::shared_ptr<Core> core = GetCore();
    return core.get() ? core->GetFileServer() : boost::shared_ptr<FileServer>();
}

// ---- Leaf

std::string Leaf::GetFullPath() const
{
    boost::shared_ptr<Node> p = mParent.lock();
    // A node's own part ends in "/". Node "server" under "sys" under the root gives "/" + "sys/" +
    // "server/" = "/sys/server/", and leaf "log" inside it gives "/sys/server/log".
    std::string own = IsLeaf() ? mName : mName + "/";
    // A parentless node is taken as the root and reports "/" whatever its name. A parentless leaf
    // reports just its name.
    if (p.get() == nullptr) return IsLeaf() ? own : "/";
    return p->GetFullPath() + own;
}

boost::shared_ptr<Leaf> Leaf::GetChild(const std::string& name, bool)
{
    // "." yields this leaf and ".." its parent, which is empty when unlinked. Any other name
    // yields empty, because a leaf has no children.
    if (name == ".") return boost::static_pointer_cast<Leaf>(shared_from_this());
    if (name == "..")
    {
        boost::shared_ptr<Node> p = mParent.lock();
        return p;
    }
    return boost::shared_ptr<Leaf>();
}

boost::shared_ptr<Leaf> Leaf::GetChildOfClass(const std::string& name, bool recursive)
{
    // All direct children are checked before any descendant, then each child's subtree in order.
    // Only the exact class name matches, not its bases.
    for (const boost::shared_ptr<Leaf>& child : GetChildren())
    {
        boost::shared_ptr<Class> c = child->GetClass();
        if (c.get() != nullptr && c->GetName() == name) return child;
    }
    if (recursive)
        for (const boost::shared_ptr<Leaf>& child : GetChildren())
        {
            boost::shared_ptr<Leaf> found = child->GetChildOfClass(name, true);
            if (found.get() != nullptr) return found;
        }
    return boost::shared_ptr<Leaf>();
}

// The search order matches GetChildOfClass, but a child also matches when any of its bases is
// named name.
boost::shared_ptr<Leaf> Leaf::GetChildSupportingClass(const std::string& name, bool recursive)
{
    for (const boost::shared_ptr<Leaf>& child : GetChildren())
    {
        boost::shared_ptr<Class> c = child->GetClass();
        if (c.get() != nullptr && c->SupportsClass(name)) return child;
    }
    if (recursive)
        for (const boost::shared_ptr<Leaf>& child : GetChildren())
        {
            boost::shared_ptr<Leaf> found = child->GetChildSupportingClass(name, true);
            if (found.get() != nullptr) return found;
        }
    return boost::shared_ptr<Leaf>();
}

void Leaf::Unlink()
{
    boost::shared_ptr<Node> p = mParent.lock();
    // The parent erases this leaf, runs OnUnlink and clears mParent. A leaf with no parent is left
    // as is.
    if (p.get() != nullptr) p->RemoveChildReference(boost::static_pointer_cast<Leaf>(shared_from_this()));
}

// ---- Node

boost::shared_ptr<Leaf> Node::GetChild(const std::string& name, bool recursive)
{
    // Because these special names are handled first, a child actually named "." or ".." can never
    // be reached by name.
    if (name == "." || name == "..") return Leaf::GetChild(name, recursive);
    // When names repeat, the first child in insertion order wins.
    for (const boost::shared_ptr<Leaf>& child : mChildren)
        if (child->GetName() == name) return child;
    if (recursive)
        for (const boost::shared_ptr<Leaf>& child : mChildren)
        {
            boost::shared_ptr<Leaf> found = child->GetChild(name, true);
            if (found.get() != nullptr) return found;
        }
    return boost::shared_ptr<Leaf>();
}

bool Node::AddChildReference(const boost::shared_ptr<Leaf>& child)
{
    // Unlinking first keeps a child in only one list. Re-adding a child already under this node
    // moves it to the end. OnLink runs after the parent is set, so it can see its parent.
    if (child.get() == nullptr || child.get() == this) return false;
    child->Unlink();
    mChildren.push_back(child);
    child->SetParent(boost::static_pointer_cast<Node>(shared_from_this()));
    child->OnLink();
    return true;
}

bool Node::RemoveChildReference(const boost::shared_ptr<Leaf>& child)
{
    for (TLeafList::iterator i = mChildren.begin(); i != mChildren.end(); ++i)
        if (*i == child)
        {
            // This local reference keeps the child alive after erase. OnUnlink runs while the
            // child is still listed and still has its parent.
            boost::shared_ptr<Leaf> keep = child;
            keep->OnUnlink();
            mChildren.erase(i);
            keep->SetParent(boost::shared_ptr<Node>());
            return true;
        }
    return false;
}

// Each child's subtree is emptied before the child itself is detached. Children are taken from the
// back, so they leave in reverse order of addition.
void Node::UnlinkChildren()
{
    while (!mChildren.empty())
    {
        boost::shared_ptr<Leaf> child = mChildren.back();
        child->UnlinkChildren();
        RemoveChildReference(child);
    }
}

// ---- Class

boost::shared_ptr<Object> Class::Create()
{
    // A null instance, for example from a class that cannot be instantiated, gives an empty
    // result. The class is stored weakly, so instances do not keep it alive.
    Object* o = CreateInstance();
    if (o == nullptr) return boost::shared_ptr<Object>();
    boost::shared_ptr<Object> obj(o);
    obj->SetClass(boost::static_pointer_cast<Class>(shared_from_this()));
    return obj;
}

// A plain name is looked up first as a sibling in this class's own directory. A name containing
// '/', or one not found there, goes through the core registry.
boost::shared_ptr<Class> Class::ResolveBase(const std::string& name) const
{
    boost::shared_ptr<Node> dir = mParent.lock();
    if (dir.get() != nullptr && name.find('/') == std::string::npos)
    {
        boost::shared_ptr<Class> c = boost::dynamic_pointer_cast<Class>(dir->GetChild(name));
        if (c.get() != nullptr) return c;
    }
    boost::shared_ptr<Core> core = mCore.lock();
    if (core.get() == nullptr) return boost::shared_ptr<Class>();
    return core->GetClass(name);
}

bool Class::SupportsClass(const std::string& name) const
{
    if (name == mName) return true;
    for (const std::string& base : mBaseClasses)
    {
        // For base "zeitgeist/Node", plain is "Node", so both "zeitgeist/Node" and "Node" match.
        std::string plain = base.substr(base.find_last_of('/') + 1);
        if (base == name || plain == name) return true;
        boost::shared_ptr<Class> b = ResolveBase(base);
        // Recurses through the bases. A base that resolves to this same class is skipped.
        if (b.get() != nullptr && b.get() != this && b->SupportsClass(name)) return true;
    }
    return false;
}

// The class's own map is searched first, then each base in declared order, depth first. The first
// base that provides the command wins; nullptr when none does.
Class::TCmdProc Class::GetCmdProc(const std::string& name) const
{
    TCommandMap::const_iterator i = mFunctions.find(name);
    if (i != mFunctions.end()) return i->second;
    for (const std::string& base : mBaseClasses)
    {
        boost::shared_ptr<Class> b = ResolveBase(base);
        if (b.get() != nullptr && b.get() != this)
        {
            TCmdProc p = b->GetCmdProc(name);
            if (p != nullptr) return p;
        }
    }
    return nullptr;
}

// ---- Core

Core::Core() {}

// Calling Destruct again after an explicit call does nothing more, because the root is already
// empty.
Core::~Core() { Destruct(); }

boost::shared_ptr<Core> Core::GetCurrent() { return gCurrentCore.lock(); }

void Core::Construct(const std::string& dataDir)
{
    // Set first so that objects made during setup resolve GetCore to this core. This needs the
    // core to be owned by a shared_ptr already.
    gCurrentCore = shared_from_this();
    mRoot.reset(new Node(""));
    mLogServer.reset(new LogServer());
    mFileServer.reset(new FileServer(dataDir));
    mScriptServer.reset(new ScriptServer());

    // Installing the first class creates /classes and /classes/zeitgeist before zeitgeist/Node is
    // registered, so those two directories get an empty class. Directories made later, such as
    // /sys/server, get the Node class.
    boost::shared_ptr<Class> classes[] = {
        boost::shared_ptr<Class>(new CLASS(Leaf)),       boost::shared_ptr<Class>(new CLASS(Node)),
        boost::shared_ptr<Class>(new CLASS(LogServer)),  boost::shared_ptr<Class>(new CLASS(FileServer)),
        boost::shared_ptr<Class>(new CLASS(ScriptServer))};
    // The directory "zeitgeist/" plus the added "/" gives "/classes/zeitgeist//Leaf". SplitPath
    // drops the empty segment, so the class is found as "zeitgeist/Leaf".
    for (const boost::shared_ptr<Class>& c : classes) RegisterClassObject(c, "zeitgeist/");

    // The classes must be registered before this point, because SetClass looks them up by name.
    mLogServer->SetClass(GetClass("zeitgeist/LogServer"));
    mFileServer->SetClass(GetClass("zeitgeist/FileServer"));
    mScriptServer->SetClass(GetClass("zeitgeist/ScriptServer"));
    mLogServer->SetName("log");
    mFileServer->SetName("file");
    mScriptServer->SetName("script");
    Install(mLogServer, "/sys/server/log");
    Install(mFileServer, "/sys/server/file");
    Install(mScriptServer, "/sys/server/script");
}

void Core::Destruct()
{
    // Guards a Destruct that runs before Construct.
    if (mRoot.get() != nullptr) mRoot->UnlinkChildren();
}

// Collapses runs of '/' into one and keeps leading and trailing slashes: "//a///b/" becomes
// "/a/b/".
std::string Core::CleanPath(const std::string& path)
{
    std::string out;
    for (char c : path)
        if (!(c == '/' && !out.empty() && out.back() == '/')) out += c;
    return out;
}

// Resolution always starts at the root, even without a leading '/'. ".." works through GetChild,
// as in "/sys/server/../server/log", but ".." at the root gives empty. An empty path or "/"
// returns the root.
boost::shared_ptr<Leaf> Core::Get(const std::string& path) const
{
    if (mRoot.get() == nullptr) return boost::shared_ptr<Leaf>();
    boost::shared_ptr<Leaf> cur = mRoot;
    for (const std::string& part : SplitPath(path))
    {
        cur = cur->GetChild(part);
        if (cur.get() == nullptr) return cur;
    }
    return cur;
}

boost::shared_ptr<Class> Core::GetClass(const std::string& name) const
{
    // "zeitgeist/Node" becomes "/classes/zeitgeist/Node". The cast gives empty when the entry
    // there is not a Class.
    return boost::dynamic_pointer_cast<Class>(Get("/classes/" + name));
}

bool Core::RegisterClassObject(const boost::shared_ptr<Class>& classObject, const std::string& classDir)
{
    if (classObject.get() == nullptr) return false;
    // The core is set before installing, so ResolveBase can reach the registry. An existing class
    // of the same name is replaced.
    classObject->SetCore(boost::const_pointer_cast<Core>(shared_from_this()));
    return Install(classObject, "/classes/" + classDir + "/" + classObject->GetName());
}

boost::shared_ptr<Object> Core::New(const std::string& className)
{
    boost::shared_ptr<Class> c = GetClass(className);
    if (c.get() == nullptr)
    {
        // Error() switches the log's priority, and that priority stays in effect for later output
        // until another one is chosen.
        if (mLogServer.get() != nullptr)
            mLogServer->Error() << "(Core) ERROR: unknown class '" << className << "'\n";
        return boost::shared_ptr<Object>();
    }
    return c->Create();
}

bool Core::Install(const boost::shared_ptr<Leaf>& leaf, const std::string& path)
{
    if (leaf.get() == nullptr || mRoot.get() == nullptr) return false;
    std::vector<std::string> parts = SplitPath(path);
    // "" and "/" are rejected because they have no final name.
    if (parts.empty()) return false;
    boost::shared_ptr<Node> dir = mRoot;
    // Every segment except the last is a directory; a missing one is created as a Node carrying
    // the Node class.
    for (size_t i = 0; i + 1 < parts.size(); ++i)
    {
        boost::shared_ptr<Leaf> next = dir->GetChild(parts[i]);
        boost::shared_ptr<Node> nextNode = boost::dynamic_pointer_cast<Node>(next);
        if (nextNode.get() == nullptr)
        {
            // Directories created for earlier segments stay in the tree.
            if (next.get() != nullptr) return false; // a leaf is in the way
            nextNode.reset(new Node(parts[i]));
            nextNode->SetClass(GetClass("zeitgeist/Node"));
            dir->AddChildReference(nextNode);
        }
        dir = nextNode;
    }
    boost::shared_ptr<Leaf> old = dir->GetChild(parts.back());
    // The old entry's subtree is torn down before it is detached. If the same leaf is already
    // there, it is kept and only moved to the end.
    if (old.get() != nullptr && old != leaf)
    {
        old->UnlinkChildren();
        dir->RemoveChildReference(old);
    }
    // Renamed to the final segment so that lookups by this path find it.
    leaf->SetName(parts.back());
    return dir->AddChildReference(leaf);
}

boost::shared_ptr<CoreContext> Core::CreateContext()
{
    // The context holds a strong reference, so it keeps the core alive.
    return boost::shared_ptr<CoreContext>(new CoreContext(shared_from_this()));
}

boost::shared_ptr<Leaf> CoreContext::New(const std::string& className, const std::string& path)
{
    // Objects that are not Leafs cast to empty. When Install fails, nothing else owns the new
    // object, so it is destroyed on return.
    boost::shared_ptr<Leaf> leaf = boost::dynamic_pointer_cast<Leaf>(mCore->New(className));
    if (leaf.get() == nullptr) return leaf;
    if (!mCore->Install(leaf, path)) return boost::shared_ptr<Leaf>();
    return leaf;
}

// ---- LogServer

void LogServerStreamBuf::RemoveStream(const std::ostream* s)
{
    for (auto i = mStreams.begin(); i != mStreams.end();)
        i = (i->first == s) ? mStreams.erase(i) : i + 1;
}

LogServerStreamBuf::int_type LogServerStreamBuf::overflow(int_type c)
{
    // EOF is acknowledged as success and nothing is written.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
}

std::streamsize LogServerStreamBuf::xsputn(const char* s, std::streamsize n)
{
    for (auto& st : mStreams)
        if (st.second & mPriority) st.first->write(s, n);
    return n;
}

int LogServerStreamBuf::sync()
{
    for (auto& st : mStreams)
        if (st.second & mPriority) st.first->flush();
    return 0;
}

LogServer::LogServer() : Node("log"), std::ostream(&mBuf)
{
    // The buffer starts at priority 2 (eNormal), so plain output goes to standard output.
    mBuf.AddStream(&std::cout, eNormal | eWarning);
    mBuf.AddStream(&std::cerr, eError);
}

// ---- FileServer

bool FileServer::Locate(const std::string& name, std::string& fullName) const
{
    auto isFile = [](const std::string& f) {
        struct stat st;
        return ::stat(f.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    };
    // An empty name is never found, and only regular files count, so directories fail.
    if (name.empty()) return false;
    // The name is first tried as given, absolute or relative to the working directory. It is
    // returned canonicalized by realpath, or unchanged when realpath fails.
    if (isFile(name))
    {
        char* real = ::realpath(name.c_str(), nullptr);
        fullName = real ? real : name;
        std::free(real);
        return true;
    }
    // Absolute names are not retried under the data directory. The joined name is not
    // canonicalized: data dir "data" and name "a.txt" give "data/a.txt".
    if (!mDataDir.empty() && name[0] != '/')
    {
        std::string f = mDataDir + "/" + name;
        if (isFile(f))
        {
            fullName = f;
            return true;
        }
    }
    return false;
}

// ---- class definitions of the tree classes

void CLASS(Leaf)::DefineClass() { DEFINE_BASECLASS(zeitgeist/Object); }
// These base names are what SupportsClass and GetCmdProc follow when walking up from Node to Leaf
// and then to Object.
void CLASS(Node)::DefineClass() { DEFINE_BASECLASS(zeitgeist/Leaf); }
void CLASS(LogServer)::DefineClass() { DEFINE_BASECLASS(zeitgeist/Node); }
void CLASS(FileServer)::DefineClass() { DEFINE_BASECLASS(zeitgeist/Node); }
void CLASS(ScriptServer)::DefineClass() { DEFINE_BASECLASS(zeitgeist/Node); }

} // namespace zeitgeist
