// Argument reading for the scene classes' script functions.
#ifndef OXYGEN_SCRIPTARGS_H
#define OXYGEN_SCRIPTARGS_H

#include "../salt/vector.h"
#include "../zeitgeist/parameterlist.h"

namespace oxygen
{

// Exactly n numbers; false for another count or a non-number.
inline bool ReadFloats(const zeitgeist::ParameterList& in, float* out, int n)
{
    if (in.GetSize() != n) return false;
    zeitgeist::ParameterList::TVector_const_iterator it = in.begin();
    for (int i = 0; i < n; ++i)
        if (!in.AdvanceValue(it, out[i])) return false;
    return true;
}

inline bool ReadVector(const zeitgeist::ParameterList& in, salt::Vector3f& v)
{
    float f[3];
    if (!ReadFloats(in, f, 3)) return false;
    v = salt::Vector3f(f[0], f[1], f[2]);
    return true;
}

} // namespace oxygen

#endif
