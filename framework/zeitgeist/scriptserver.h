// Runs Ruby scripts in an embedded interpreter and keeps the script
// variables. Scripts reach the framework through these global functions:
//   set_variable(name, value)   int, float, bool or string
//   get_variable(name)          the value, or nil
//   new_node(class, path)       true when the node was created
//   call_function(path, name, *args)  a node's script function; nil if none
#ifndef ZEITGEIST_SCRIPTSERVER_H
#define ZEITGEIST_SCRIPTSERVER_H

#include "gcvalue.h"
#include "node.h"
#include "parameterlist.h"
#include <boost/any.hpp>
#include <map>
#include <string>

namespace zeitgeist
{

class ScriptServer : public Node
{
public:
    ScriptServer();
    ~ScriptServer();

    // Runs a script file found through the file server. A missing script
    // or one that raises is logged at error priority; false then.
    bool Run(const std::string& fileName);
    // Evaluates Ruby code; false (and an error log line) when it raises.
    bool Eval(const std::string& code);

    // True and the value when the variable exists with a fitting type,
    // else false and value untouched. An integer also reads as a float.
    bool GetVariable(const std::string& name, int& value) const;
    bool GetVariable(const std::string& name, float& value) const;
    bool GetVariable(const std::string& name, bool& value) const;
    bool GetVariable(const std::string& name, std::string& value) const;

    void SetVariable(const std::string& name, int value) { mVariables[name] = value; }
    void SetVariable(const std::string& name, float value) { mVariables[name] = value; }
    void SetVariable(const std::string& name, bool value) { mVariables[name] = value; }
    void SetVariable(const std::string& name, const std::string& value) { mVariables[name] = value; }
    bool HasVariable(const std::string& name) const { return mVariables.count(name) != 0; }
    void ClearVariable(const std::string& name) { mVariables.erase(name); }

    // Calls a node's script function by path and name (what call_function does).
    bool CallFunction(const std::string& path, const std::string& function,
                      const ParameterList& args, GCValue& result);

    const boost::any* FindVariable(const std::string& name) const;

private:
    std::map<std::string, boost::any> mVariables;
};

} // namespace zeitgeist

#endif
