/*
 * Embeds one Ruby interpreter per process and gives it four global functions that read and write a
 * ScriptServer's variables, create nodes and call node script functions. The Ruby callbacks cannot
 * receive the server as an argument, so Run and Eval place it in gActive for the length of the
 * script through ActiveGuard. Each callback returns nil or false when no server is active. Values
 * enter as boost::any through ToAny and leave as Ruby values through FromGC. Every script runs
 * under rb_protect, so a Ruby exception becomes a false return plus an error log line built by
 * ErrorText.
 */
#include "scriptserver.h"
#include "core.h"
#include "fileserver.h"
#include "logserver.h"

#include <ruby.h>

#include <climits>
#include <sstream>

namespace zeitgeist
{

namespace
{
// The script server whose Run or Eval is executing; the Ruby functions
// below act on it.
ScriptServer* gActive = nullptr;

// Saves the previous active server and restores it on scope exit, also when Run or Eval nest, so
// after an inner call the outer script's callbacks still reach the outer server.
struct ActiveGuard
{
    ScriptServer* prev;
    explicit ActiveGuard(ScriptServer* s) : prev(gActive) { gActive = s; }
    ~ActiveGuard() { gActive = prev; }
};

// Accepts Ruby strings only; a symbol or number is rejected, so the callbacks below fail for a
// name or path that is not a string.
bool ToText(VALUE v, std::string& out)
{
    if (!RB_TYPE_P(v, T_STRING)) return false;
    out.assign(RSTRING_PTR(v), RSTRING_LEN(v));
    return true;
}

// Ruby value to a script argument; false for a type scripts cannot pass.
bool ToAny(VALUE v, boost::any& out)
{
    if (RB_TYPE_P(v, T_STRING))
    {
        out = std::string(RSTRING_PTR(v), RSTRING_LEN(v));
        return true;
    }
    // A symbol passes as the text of its name, so :foo and "foo" arrive the same.
    if (RB_TYPE_P(v, T_SYMBOL))
    {
        out = std::string(rb_id2name(SYM2ID(v)));
        return true;
    }
    // A Ruby integer that does not fit int becomes a float and loses precision: 2147483649 is
    // stored as 2147483648.0f.
    if (RB_TYPE_P(v, T_FIXNUM))
    {
        long l = FIX2LONG(v);
        if (l >= INT_MIN && l <= INT_MAX) out = static_cast<int>(l);
        else out = static_cast<float>(l);
        return true;
    }
    if (RB_TYPE_P(v, T_FLOAT))
    {
        // Ruby floats are doubles; they are narrowed to float, the only floating type the
        // variables and arguments use here.
        out = static_cast<float>(RFLOAT_VALUE(v));
        return true;
    }
    if (v == Qtrue || v == Qfalse)
    {
        out = (v == Qtrue);
        return true;
    }
    // nil, arrays, hashes and other objects are rejected, so the caller reports failure instead of
    // storing an empty any.
    return false;
}

// Maps a node function's result back to Ruby; any GCValue type other than bool, int, float and
// string comes back as nil.
VALUE FromGC(const GCValue& v)
{
    switch (v.GetType())
    {
    case GCValue::eBool: return v.AsBool() ? Qtrue : Qfalse;
    case GCValue::eInt: return INT2NUM(v.AsInt());
    case GCValue::eFloat: return rb_float_new(v.AsFloat());
    case GCValue::eString: return rb_str_new(v.AsString().data(), static_cast<long>(v.AsString().size()));
    default: return Qnil;
    }
}

VALUE RbSetVariable(VALUE, VALUE name, VALUE value)
{
    std::string n;
    boost::any a;
    // False when no server is active, the name is not a string or the value type is unsupported;
    // the variable is then left as it was.
    if (gActive == nullptr || !ToText(name, n) || !ToAny(value, a)) return Qfalse;
    // Dispatches on the type ToAny stored so the matching SetVariable overload runs; only a
    // std::string can reach the last branch.
    if (const int* i = boost::any_cast<int>(&a)) gActive->SetVariable(n, *i);
    else if (const float* f = boost::any_cast<float>(&a)) gActive->SetVariable(n, *f);
    else if (const bool* b = boost::any_cast<bool>(&a)) gActive->SetVariable(n, *b);
    else gActive->SetVariable(n, boost::any_cast<std::string>(a));
    return Qtrue;
}

VALUE RbGetVariable(VALUE, VALUE name)
{
    std::string n;
    if (gActive == nullptr || !ToText(name, n)) return Qnil;
    const boost::any* a = gActive->FindVariable(n);
    if (a == nullptr) return Qnil;
    if (const int* i = boost::any_cast<int>(a)) return INT2NUM(*i);
    if (const float* f = boost::any_cast<float>(a)) return rb_float_new(*f);
    if (const bool* b = boost::any_cast<bool>(a)) return *b ? Qtrue : Qfalse;
    // SetVariable stores only int, float, bool or std::string, so after the three checks above the
    // value is a string and this cast cannot miss.
    const std::string& s = boost::any_cast<const std::string&>(*a);
    return rb_str_new(s.data(), static_cast<long>(s.size()));
}

VALUE RbNewNode(VALUE, VALUE cls, VALUE path)
{
    std::string c, p;
    if (gActive == nullptr || !ToText(cls, c) || !ToText(path, p)) return Qfalse;
    boost::shared_ptr<Core> core = gActive->GetCore();
    if (core.get() == nullptr) return Qfalse;
    // Each call makes a fresh context from the core; the result is true only when New returned a
    // node.
    return core->CreateContext()->New(c, p).get() != nullptr ? Qtrue : Qfalse;
}

// Registered with arity -1, so Ruby passes argc and argv: argv[0] is the node path, argv[1] the
// function name, and the rest are its arguments.
VALUE RbCallFunction(int argc, VALUE* argv, VALUE)
{
    std::string path, fn;
    if (gActive == nullptr || argc < 2 || !ToText(argv[0], path) || !ToText(argv[1], fn)) return Qnil;
    ParameterList args;
    for (int i = 2; i < argc; ++i)
    {
        boost::any a;
        // One unsupported argument aborts the whole call with nil before the node function runs.
        if (!ToAny(argv[i], a)) return Qnil;
        args.AddValue(a);
    }
    GCValue result;
    // Gives nil both when the node or function is missing and when the result has no Ruby form, so
    // a script cannot tell these cases apart.
    if (!gActive->CallFunction(path, fn, args, result)) return Qnil;
    return FromGC(result);
}

void InitRuby()
{
    // Keeps Ruby from being initialized twice and the global functions from being redefined when
    // more than one ScriptServer is built; all of them share the interpreter.
    static bool done = false;
    if (done) return;
    done = true;
    ruby_init();
    ruby_init_loadpath();
    ruby_script("orvex");
    rb_define_global_function("set_variable", RUBY_METHOD_FUNC(RbSetVariable), 2);
    rb_define_global_function("get_variable", RUBY_METHOD_FUNC(RbGetVariable), 1);
    rb_define_global_function("new_node", RUBY_METHOD_FUNC(RbNewNode), 2);
    rb_define_global_function("call_function", RUBY_METHOD_FUNC(RbCallFunction), -1);
}

std::string ErrorText()
{
    // Reads the pending exception and clears it, so the next failed script does not report this
    // one. The text is the class name, then ": " and the message; for example, raise "boom" gives
    // "RuntimeError: boom".
    VALUE err = rb_errinfo();
    rb_set_errinfo(Qnil);
    if (NIL_P(err)) return "unknown error";
    VALUE msg = rb_funcall(err, rb_intern("message"), 0);
    VALUE cls = rb_class_name(rb_obj_class(err));
    std::string text;
    ToText(cls, text);
    std::string m;
    if (ToText(msg, m)) text += ": " + m;
    return text;
}

// Wrappers with the single VALUE argument rb_protect needs; a raise inside them is caught there
// instead of unwinding through C++ frames.
VALUE LoadFile(VALUE file)
{
    // The 0 runs the file in the top-level scope, so the methods and globals it defines stay
    // visible to later scripts.
    rb_load(file, 0);
    return Qnil;
}

VALUE EvalCode(VALUE code)
{
    // StringValueCStr raises on an embedded NUL byte, and rb_protect turns that into an ordinary
    // failure.
    return rb_eval_string(StringValueCStr(code));
}
} // namespace

ScriptServer::ScriptServer() : Node("script") { InitRuby(); }

ScriptServer::~ScriptServer()
{
    // Clears the active pointer so a Ruby callback cannot reach this server after it is gone.
    if (gActive == this) gActive = nullptr;
}

bool ScriptServer::Run(const std::string& fileName)
{
    std::string full;
    boost::shared_ptr<Core> core = GetCore();
    // A missing core or file server is treated like a script that cannot be located.
    boost::shared_ptr<FileServer> fs = core.get() ? core->GetFileServer() : boost::shared_ptr<FileServer>();
    bool found = fs.get() ? fs->Locate(fileName, full) : false;
    if (!found)
    {
        GetLog()->Error() << "(ScriptServer) ERROR: cannot locate script '" << fileName << "'\n";
        GetLog()->flush();
        return false;
    }
    // Ruby's load looks a bare relative name up in $LOAD_PATH only
    if (full[0] != '/') full = "./" + full;
    // Must be in place before the script starts; the guard restores the previous server on every
    // return path.
    ActiveGuard guard(this);
    int state = 0;
    // state stays 0 on success; a non-zero state means the script raised, and the exception is
    // then read by ErrorText.
    rb_protect(LoadFile, rb_str_new_cstr(full.c_str()), &state);
    if (state != 0)
    {
        GetLog()->Error() << "(ScriptServer) ERROR: script '" << full << "' failed: " << ErrorText() << "\n";
        GetLog()->flush();
        return false;
    }
    return true;
}

bool ScriptServer::Eval(const std::string& code)
{
    ActiveGuard guard(this);
    int state = 0;
    // The code is passed with its length so it is copied whole.
    rb_protect(EvalCode, rb_str_new(code.data(), static_cast<long>(code.size())), &state);
    if (state != 0)
    {
        GetLog()->Error() << "(ScriptServer) ERROR: " << ErrorText() << "\n";
        GetLog()->flush();
        return false;
    }
    return true;
}

const boost::any* ScriptServer::FindVariable(const std::string& name) const
{
    std::map<std::string, boost::any>::const_iterator i = mVariables.find(name);
    return i == mVariables.end() ? nullptr : &i->second;
}

bool ScriptServer::GetVariable(const std::string& name, int& value) const
{
    const boost::any* a = FindVariable(name);
    // Strict: a stored float or bool does not read as an int.
    const int* i = a ? boost::any_cast<int>(a) : nullptr;
    if (i == nullptr) return false;
    value = *i;
    return true;
}

bool ScriptServer::GetVariable(const std::string& name, float& value) const
{
    const boost::any* a = FindVariable(name);
    if (a == nullptr) return false;
    if (const float* f = boost::any_cast<float>(a)) value = *f;
    else if (const int* i = boost::any_cast<int>(a)) value = static_cast<float>(*i);
    else return false;
    return true;
}

bool ScriptServer::GetVariable(const std::string& name, bool& value) const
{
    const boost::any* a = FindVariable(name);
    const bool* b = a ? boost::any_cast<bool>(a) : nullptr;
    if (b == nullptr) return false;
    value = *b;
    return true;
}

bool ScriptServer::GetVariable(const std::string& name, std::string& value) const
{
    const boost::any* a = FindVariable(name);
    const std::string* s = a ? boost::any_cast<std::string>(a) : nullptr;
    if (s == nullptr) return false;
    value = *s;
    return true;
}

bool ScriptServer::CallFunction(const std::string& path, const std::string& function,
                                const ParameterList& args, GCValue& result)
{
    boost::shared_ptr<Core> core = GetCore();
    if (core.get() == nullptr) return false;
    // The path is resolved through the core, and a missing node is logged before returning false.
    boost::shared_ptr<Leaf> node = core->Get(path);
    if (node.get() == nullptr)
    {
        GetLog()->Error() << "(ScriptServer) ERROR: no node at '" << path << "'\n";
        return false;
    }
    boost::shared_ptr<Class> cls = node->GetClass();
    // A node without a class has no functions to call.
    Class::TCmdProc proc = cls.get() ? cls->GetCmdProc(function) : nullptr;
    if (proc == nullptr)
    {
        GetLog()->Error() << "(ScriptServer) ERROR: no function '" << function << "' at '" << path << "'\n";
        return false;
    }
    // The command receives the node and the arguments exactly as the caller built them, and its
    // return value replaces result.
    result = proc(node.get(), args);
    return true;
}

} // namespace zeitgeist
