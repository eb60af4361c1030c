/*
 * Script bindings for Behavior. Each function checks its arguments, forwards them to the matching
 * setter or getter and returns true, or returns the value asked for. A wrong argument count or
 * type returns false and leaves the object unchanged. DefineClass registers all six with Leaf as
 * the base class.
 */
#include "behavior.h"

#include <string>

namespace
{
// The only argument when it is a text, else null.
const std::string* OneString(const zeitgeist::ParameterList& in)
{
    // Exactly one argument is required; AsText gives null for a non-text value, which callers turn
    // into false.
    if (in.GetSize() != 1) return nullptr;
    return in[0].AsText();
}
} // namespace

FUNCTION(Behavior, setCmdMsg)
{
    const std::string* s = OneString(in);
    if (s == nullptr) return zeitgeist::GCValue(false);
    obj->SetCmdMsg(*s);
    return zeitgeist::GCValue(true);
}

FUNCTION(Behavior, getCmdMsg)
{
    (void)in;
    return zeitgeist::GCValue(obj->GetCmdMsg());
}

FUNCTION(Behavior, resetAction)
{
    (void)in;
    obj->ResetAction();
    return zeitgeist::GCValue(true);
}

FUNCTION(Behavior, setActionType)
{
    const std::string* s = OneString(in);
    if (s == nullptr) return zeitgeist::GCValue(false);
    obj->SetActionType(*s);
    return zeitgeist::GCValue(true);
}

FUNCTION(Behavior, setActionParamFloat)
{
    float f = 0;
    // The value is converted before it replaces the parameter, so a failed conversion keeps the
    // old one.
    if (in.GetSize() != 1 || !in.GetValue(in.begin(), f)) return zeitgeist::GCValue(false);
    obj->SetActionParam(f);
    return zeitgeist::GCValue(true);
}

FUNCTION(Behavior, setActionParamVector3f)
{
    float v[3] = {0, 0, 0};
    if (in.GetSize() != 3) return zeitgeist::GCValue(false);
    zeitgeist::ParameterList::TVector_const_iterator it = in.begin();
    // All three components must convert; SetActionParam runs only after the loop, so a failure
    // partway sets nothing.
    for (float& c : v)
        if (!in.AdvanceValue(it, c)) return zeitgeist::GCValue(false);
    obj->SetActionParam(salt::Vector3f(v[0], v[1], v[2]));
    return zeitgeist::GCValue(true);
}

void CLASS(Behavior)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Leaf);
    DEFINE_FUNCTION(setCmdMsg);
    DEFINE_FUNCTION(getCmdMsg);
    DEFINE_FUNCTION(resetAction);
    DEFINE_FUNCTION(setActionType);
    DEFINE_FUNCTION(setActionParamFloat);
    DEFINE_FUNCTION(setActionParamVector3f);
}
