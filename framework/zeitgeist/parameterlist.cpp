#include "parameterlist.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <sstream>
#include <type_traits>

namespace zeitgeist
{

namespace
{
// from_chars takes no leading '+'; allow one in front of a digit or '.'.
inline const char* SkipPlus(const char* b, const char* e)
{
    // "+5" becomes "5" and "+.5" becomes ".5"; "+" alone or "+-1" are left as is and then fail to
    // parse.
    if (e - b >= 2 && *b == '+' && (b[1] == '.' || (b[1] >= '0' && b[1] <= '9'))) return b + 1;
    return b;
}

bool ToDouble(const ParamValue& v, double& out)
{
    switch (v.GetType())
    {
    // Stored numbers are widened to double, and the result must still be finite. Other kinds, such
    // as bools, fail.
    case ParamValue::eFloat: out = v.AsFloat(); break;
    case ParamValue::eDouble: out = v.AsDouble(); break;
    case ParamValue::eInt: out = v.AsInt(); break;
    case ParamValue::eUnsigned: out = v.AsUnsigned(); break;
    case ParamValue::eText:
    {
        const std::string& s = *v.AsText();
        // The whole text must be one number.
        return ParseDouble(s.data(), s.data() + s.size(), out);
    }
    default: return false;
    }
    return std::isfinite(out);
}

bool ToLong(const ParamValue& v, long& out)
{
    switch (v.GetType())
    {
    case ParamValue::eInt: out = v.AsInt(); return true;
    case ParamValue::eUnsigned: out = v.AsUnsigned(); return true;
    case ParamValue::eText:
    {
        // integer text first, then a number with a fraction (truncated)
        const std::string& s = *v.AsText();
        const char* b = SkipPlus(s.data(), s.data() + s.size());
        const char* e = s.data() + s.size();
        long l = 0;
        std::from_chars_result r = std::from_chars(b, e, l);
        if (b != e && r.ec == std::errc() && r.ptr == e)
        {
            out = l;
            return true;
        }
        break;
    }
    default: break;
    }
    double d;
    // Where long is 64 bits, LONG_MAX rounds up to 2^63 as a double, so >= keeps the cast in
    // range. The lower bound likewise rejects LONG_MIN itself.
    if (!ToDouble(v, d) || d <= static_cast<double>(LONG_MIN) || d >= static_cast<double>(LONG_MAX)) return false;
    out = static_cast<long>(d);
    return true;
}
} // namespace

namespace
{
// The whole of [b, e) as a number of type T; floating-point results must be finite.
template <typename T>
bool ParseNumber(const char* b, const char* e, T& out)
{
    b = SkipPlus(b, e);
    // An empty range, or a lone '+', fails.
    if (b >= e) return false;
    T v = 0;
    // Integer parsing stops at a fraction, so "2.5" as an int fails the end check. A value too
    // large for T gives an error code and also fails.
    std::from_chars_result r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e) return false;
    // Floating-point parsing accepts "inf" and "nan"; this check rejects them.
    if constexpr (std::is_floating_point<T>::value)
        if (!std::isfinite(v)) return false;
    out = v;
    return true;
}
} // namespace

bool ParseDouble(const char* b, const char* e, double& out) { return ParseNumber(b, e, out); }
bool ParseFloat(const char* b, const char* e, float& out) { return ParseNumber(b, e, out); }
bool ParseInt(const char* b, const char* e, int& out) { return ParseNumber(b, e, out); }

ParamValue ParamValue::FromAny(const boost::any& a)
{
    // Types must match exactly, with no conversion, so a long or short held in the any falls
    // through to an empty ParamValue.
    if (const std::string* s = boost::any_cast<std::string>(&a)) return Text(*s);
    if (const float* f = boost::any_cast<float>(&a)) return Float(*f);
    if (const int* i = boost::any_cast<int>(&a)) return Int(*i);
    if (const double* d = boost::any_cast<double>(&a)) return Double(*d);
    if (const unsigned int* u = boost::any_cast<unsigned int>(&a)) return Unsigned(*u);
    if (const bool* b = boost::any_cast<bool>(&a)) return Bool(*b);
    // A null character pointer gives an empty value rather than text.
    if (const char* const* c = boost::any_cast<const char*>(&a)) return *c ? Text(std::string(*c)) : ParamValue();
    if (char* const* c = boost::any_cast<char*>(&a)) return *c ? Text(std::string(*c)) : ParamValue();
    if (const ParamValue* p = boost::any_cast<ParamValue>(&a)) return *p;
    if (const ParameterList* l = boost::any_cast<ParameterList>(&a))
    {
        ParamValue v = List();
        // The nested list is copied into the value.
        v.mList = *l;
        return v;
    }
    return ParamValue();
}

void ParameterList::AddValue(const boost::any& value) { mList.push_back(ParamValue::FromAny(value)); }

bool ParameterList::AdvanceValue(TVector_const_iterator& iter, std::string& value) const
{
    if (iter == mList.end()) return false;
    const ParamValue& v = *iter;
    switch (v.GetType())
    {
    case ParamValue::eText: value = *v.AsText(); break;
    // Default stream formatting gives six significant digits: 3.14159265 becomes "3.14159".
    case ParamValue::eFloat: { std::ostringstream o; o << v.AsFloat(); value = o.str(); break; }
    case ParamValue::eDouble: { std::ostringstream o; o << v.AsDouble(); value = o.str(); break; }
    case ParamValue::eInt: value = std::to_string(v.AsInt()); break;
    case ParamValue::eUnsigned: value = std::to_string(v.AsUnsigned()); break;
    case ParamValue::eBool: value = v.AsBool() ? "true" : "false"; break;
    // Any kind not handled above, such as an empty value, fails.
    default: return false;
    }
    ++iter;
    return true;
}

bool ParameterList::AdvanceValue(TVector_const_iterator& iter, double& value) const
{
    if (iter == mList.end()) return false;
    double d;
    if (!ToDouble(*iter, d)) return false;
    value = d;
    ++iter;
    return true;
}

bool ParameterList::AdvanceValue(TVector_const_iterator& iter, float& value) const
{
    if (iter == mList.end()) return false;
    const ParamValue& v = *iter;
    float f;
    if (v.GetType() == ParamValue::eText)
    {
        // straight to single precision: no double rounding
        const std::string& s = *v.AsText();
        // Text is parsed straight to float rather than through double.
        if (!ParseFloat(s.data(), s.data() + s.size(), f)) return false;
    }
    else
    {
        double d;
        // Values beyond float range, such as 1e39, fail instead of becoming infinity.
        if (!ToDouble(v, d) || std::fabs(d) > FLT_MAX) return false;
        f = static_cast<float>(d);
    }
    value = f;
    ++iter;
    return true;
}

bool ParameterList::AdvanceValue(TVector_const_iterator& iter, int& value) const
{
    if (iter == mList.end()) return false;
    long l;
    // With a 64-bit long, "3000000000" parses but exceeds INT_MAX and fails.
    if (!ToLong(*iter, l) || l < INT_MIN || l > INT_MAX) return false;
    value = static_cast<int>(l);
    ++iter;
    return true;
}

bool ParameterList::AdvanceValue(TVector_const_iterator& iter, unsigned int& value) const
{
    if (iter == mList.end()) return false;
    long l;
    // Negative input such as "-1" fails rather than wrapping around.
    if (!ToLong(*iter, l) || l < 0 || l > static_cast<long>(UINT_MAX)) return false;
    value = static_cast<unsigned int>(l);
    ++iter;
    return true;
}

bool ParameterList::AdvanceValue(TVector_const_iterator& iter, bool& value) const
{
    if (iter == mList.end()) return false;
    const ParamValue& v = *iter;
    if (v.GetType() == ParamValue::eBool)
        value = v.AsBool();
    else if (const std::string* s = v.AsText())
    {
        // Only exact "true" or "false" count; "1" and "True" fail, and numbers are not turned into
        // bools.
        if (*s == "true") value = true;
        else if (*s == "false") value = false;
        else return false;
    }
    else
        return false;
    ++iter;
    return true;
}

} // namespace zeitgeist
