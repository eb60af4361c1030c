#include "parameterlist.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace zeitgeist
{

ParameterList& ParameterList::AddList()
{
    mList.push_back(ParameterList());
    return *boost::any_cast<ParameterList>(&mList.back());
}

namespace
{
// Strict number from text: the whole text must be a number.
bool TextToDouble(const std::string& s, double& out)
{
    if (s.empty()) return false;
    const char* b = s.c_str();
    char* e = nullptr;
    errno = 0;
    double d = std::strtod(b, &e);
    if (e == b || *e != '\0') return false;
    out = d;
    return true;
}

bool ToDouble(const boost::any& a, double& out)
{
    if (const float* f = boost::any_cast<float>(&a)) { out = *f; return true; }
    if (const int* i = boost::any_cast<int>(&a)) { out = *i; return true; }
    if (const double* d = boost::any_cast<double>(&a)) { out = *d; return true; }
    if (const unsigned* u = boost::any_cast<unsigned>(&a)) { out = *u; return true; }
    if (const std::string* s = boost::any_cast<std::string>(&a)) return TextToDouble(*s, out);
    return false;
}

bool ToLong(const boost::any& a, long& out)
{
    if (const int* i = boost::any_cast<int>(&a)) { out = *i; return true; }
    if (const unsigned* u = boost::any_cast<unsigned>(&a)) { out = *u; return true; }
    double d;
    if (const std::string* s = boost::any_cast<std::string>(&a))
    {
        // integer text first, then a number with a fraction (truncated)
        const char* b = s->c_str();
        char* e = nullptr;
        errno = 0;
        long l = std::strtol(b, &e, 10);
        if (!s->empty() && e != b && *e == '\0' && errno == 0) { out = l; return true; }
        if (!TextToDouble(*s, d)) return false;
    }
    else if (!ToDouble(a, d))
        return false;
    if (!std::isfinite(d) || d < static_cast<double>(LONG_MIN) || d > static_cast<double>(LONG_MAX)) return false;
    out = static_cast<long>(d);
    return true;
}
} // namespace

bool ParameterList::AdvanceValue(TVector_const_iterator& iter, std::string& value) const
{
    if (iter == mList.end()) return false;
    const boost::any& a = *iter;
    if (const std::string* s = boost::any_cast<std::string>(&a)) value = *s;
    else if (const float* f = boost::any_cast<float>(&a)) { std::ostringstream o; o << *f; value = o.str(); }
    else if (const int* i = boost::any_cast<int>(&a)) value = std::to_string(*i);
    else if (const double* d = boost::any_cast<double>(&a)) { std::ostringstream o; o << *d; value = o.str(); }
    else if (const bool* b = boost::any_cast<bool>(&a)) value = *b ? "true" : "false";
    else return false;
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
    double d;
    TVector_const_iterator it = iter;
    if (!AdvanceValue(it, d)) return false;
    value = static_cast<float>(d);
    iter = it;
    return true;
}

bool ParameterList::AdvanceValue(TVector_const_iterator& iter, int& value) const
{
    if (iter == mList.end()) return false;
    long l;
    if (!ToLong(*iter, l) || l < INT_MIN || l > INT_MAX) return false;
    value = static_cast<int>(l);
    ++iter;
    return true;
}

bool ParameterList::AdvanceValue(TVector_const_iterator& iter, unsigned int& value) const
{
    if (iter == mList.end()) return false;
    long l;
    if (!ToLong(*iter, l) || l < 0 || l > static_cast<long>(UINT_MAX)) return false;
    value = static_cast<unsigned int>(l);
    ++iter;
    return true;
}

bool ParameterList::AdvanceValue(TVector_const_iterator& iter, bool& value) const
{
    if (iter == mList.end()) return false;
    const boost::any& a = *iter;
    if (const bool* b = boost::any_cast<bool>(&a)) value = *b;
    else if (const std::string* s = boost::any_cast<std::string>(&a))
    {
        if (*s == "true") value = true;
        else if (*s == "false") value = false;
        else return false;
    }
    else return false;
    ++iter;
    return true;
}

} // namespace zeitgeist
