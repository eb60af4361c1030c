// Root of every object created through the class registry.
#ifndef ZEITGEIST_OBJECT_H
#define ZEITGEIST_OBJECT_H

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

namespace zeitgeist
{

class Class;
class Core;
class LogServer;
class ScriptServer;
class FileServer;

class Object : public boost::enable_shared_from_this<Object>
{
public:
    Object() {}
    virtual ~Object() {}

    boost::shared_ptr<Class> GetClass() const { return mClass.lock(); }
    void SetClass(const boost::shared_ptr<Class>& c) { mClass = c; }

    // The core this object lives in (the process's current core when the
    // object was not made through a registry).
    boost::shared_ptr<Core> GetCore() const;
    // Never empty: falls back to a console log when there is no core.
    boost::shared_ptr<LogServer> GetLog() const;
    boost::shared_ptr<ScriptServer> GetScript() const;
    boost::shared_ptr<FileServer> GetFile() const;

    boost::shared_ptr<Object> GetSelf() { return shared_from_this(); }

private:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    boost::weak_ptr<Class> mClass;
};

} // namespace zeitgeist

#endif
