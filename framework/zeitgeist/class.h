// Class-definition objects of the class registry and the macros that
// declare them.
#ifndef ZEITGEIST_CLASS_H
#define ZEITGEIST_CLASS_H

#include "gcvalue.h"
#include "leaf.h"
#include "parameterlist.h"
#include <map>
#include <string>
#include <vector>

namespace zeitgeist
{

class Class : public Leaf
{
public:
    typedef GCValue (*TCmdProc)(Object* obj, const ParameterList& in);
    typedef std::map<std::string, TCmdProc> TCommandMap;

    explicit Class(const std::string& name) : Leaf(name) {}
    virtual ~Class() {}

    // A new instance with its class set; empty for an abstract class.
    boost::shared_ptr<Object> Create();

    const std::vector<std::string>& GetBaseClasses() const { return mBaseClasses; }
    // True when this class or one of its bases is named name.
    bool SupportsClass(const std::string& name) const;
    // Script function of this class or of a base; null when none.
    TCmdProc GetCmdProc(const std::string& name) const;
    const TCommandMap& GetFunctions() const { return mFunctions; }

    void SetCore(const boost::shared_ptr<Core>& core) { mCore = core; }
    boost::shared_ptr<Core> GetClassCore() const { return mCore.lock(); }

    virtual Object* CreateInstance() const = 0;
    virtual void DefineClass() = 0;

protected:
    // A base named relative to this class's directory, else from the root.
    boost::shared_ptr<Class> ResolveBase(const std::string& name) const;

    std::vector<std::string> mBaseClasses;
    TCommandMap mFunctions;
    boost::weak_ptr<Core> mCore;
};

} // namespace zeitgeist

#define CLASS(className) Class_##className

#define DECLARE_CLASS(className)                                         \
    class Class_##className : public zeitgeist::Class                    \
    {                                                                    \
    public:                                                              \
        Class_##className() : zeitgeist::Class(#className) { DefineClass(); } \
        zeitgeist::Object* CreateInstance() const override { return new className; } \
        void DefineClass() override;                                     \
    }

#define DECLARE_ABSTRACTCLASS(className)                                 \
    class Class_##className : public zeitgeist::Class                    \
    {                                                                    \
    public:                                                              \
        Class_##className() : zeitgeist::Class(#className) { DefineClass(); } \
        zeitgeist::Object* CreateInstance() const override { return nullptr; } \
        void DefineClass() override;                                     \
    }

// A script function: obj is the instance, in the argument list.
#define FUNCTION(className, functionName)                                \
    static zeitgeist::GCValue functionName(className* obj, const zeitgeist::ParameterList& in); \
    static zeitgeist::GCValue proc_##functionName(zeitgeist::Object* o, const zeitgeist::ParameterList& in) \
    {                                                                    \
        className* obj = dynamic_cast<className*>(o);                    \
        if (obj == nullptr) return zeitgeist::GCValue();                 \
        return functionName(obj, in);                                    \
    }                                                                    \
    static zeitgeist::GCValue functionName(className* obj, const zeitgeist::ParameterList& in)

#define DEFINE_FUNCTION(functionName) mFunctions[#functionName] = &proc_##functionName
#define DEFINE_BASECLASS(baseClass) mBaseClasses.push_back(#baseClass)

#endif
