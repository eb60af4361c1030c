// Ordered list of script arguments or parsed S-expression values.
// Elements hold one of: text, float, double, int, unsigned, bool or a
// nested ParameterList. Text and numbers are stored inline (no heap use
// for short texts), so building a list from a parsed message is cheap.
#ifndef ZEITGEIST_PARAMETERLIST_H
#define ZEITGEIST_PARAMETERLIST_H

#include <boost/any.hpp>
#include <string>
#include <vector>

namespace zeitgeist
{

class ParamValue;

class ParameterList
{
public:
    typedef std::vector<ParamValue> TVector;
    typedef TVector::const_iterator TVector_const_iterator;
    typedef TVector::iterator TVector_iterator;

    void AddValue(const boost::any& value);
    inline void AddValue(const ParamValue& value);
    inline void AddValue(ParamValue&& value);
    // Appends a text element without going through boost::any.
    inline void AddText(const char* s, std::size_t n);
    inline ParameterList& AddList();
    inline void Clear();
    inline void Pop_Front();
    inline void Reserve(std::size_t n);

    inline int GetSize() const;
    inline bool IsEmpty() const;

    inline TVector_const_iterator begin() const;
    inline TVector_const_iterator end() const;
    inline TVector_iterator begin();
    inline TVector_iterator end();
    inline const ParamValue& operator[](int i) const;

    // Convert the element at iter, step past it and return true; at the
    // end or for an element that cannot be converted return false and
    // change neither value nor iter. Numbers may come as numbers or as
    // numeric texts (the whole text must be the number); a number that
    // is not finite, or does not fit the wanted type, cannot be converted.
    // An int or unsigned read from a fractional number is truncated.
    bool AdvanceValue(TVector_const_iterator& iter, std::string& value) const;
    bool AdvanceValue(TVector_const_iterator& iter, float& value) const;
    bool AdvanceValue(TVector_const_iterator& iter, double& value) const;
    bool AdvanceValue(TVector_const_iterator& iter, int& value) const;
    bool AdvanceValue(TVector_const_iterator& iter, unsigned int& value) const;
    bool AdvanceValue(TVector_const_iterator& iter, bool& value) const;

    // Same, for the element at iter without advancing.
    template <typename T>
    bool GetValue(TVector_const_iterator iter, T& value) const { return AdvanceValue(iter, value); }

private:
    TVector mList;
};

// One element of a ParameterList.
class ParamValue
{
public:
    enum EType { eNil, eText, eFloat, eDouble, eInt, eUnsigned, eBool, eList };

    ParamValue() : mType(eNil) { mNum.d = 0; }

    static ParamValue Text(const char* s, std::size_t n)
    {
        ParamValue v;
        v.mType = eText;
        v.mText.assign(s, n);
        return v;
    }
    static ParamValue Text(const std::string& s) { return Text(s.data(), s.size()); }
    // Makes this element the text s, in place.
    void SetText(const char* s, std::size_t n)
    {
        mType = eText;
        mText.assign(s, n);
    }
    static ParamValue Float(float f) { ParamValue v; v.mType = eFloat; v.mNum.f = f; return v; }
    static ParamValue Double(double d) { ParamValue v; v.mType = eDouble; v.mNum.d = d; return v; }
    static ParamValue Int(int i) { ParamValue v; v.mType = eInt; v.mNum.i = i; return v; }
    static ParamValue Unsigned(unsigned int u) { ParamValue v; v.mType = eUnsigned; v.mNum.u = u; return v; }
    static ParamValue Bool(bool b) { ParamValue v; v.mType = eBool; v.mNum.b = b; return v; }
    static ParamValue List() { ParamValue v; v.mType = eList; return v; }
    // Converts int, unsigned, float, double, bool, std::string, const char*
    // and ParameterList; anything else becomes nil.
    static ParamValue FromAny(const boost::any& a);

    EType GetType() const { return mType; }
    bool IsList() const { return mType == eList; }
    bool IsText() const { return mType == eText; }

    // Null unless the element has that type.
    const std::string* AsText() const { return mType == eText ? &mText : nullptr; }
    std::string* AsText() { return mType == eText ? &mText : nullptr; }
    const ParameterList* AsList() const { return mType == eList ? &mList : nullptr; }
    ParameterList* AsList() { return mType == eList ? &mList : nullptr; }
    float AsFloat() const { return mNum.f; }
    double AsDouble() const { return mNum.d; }
    int AsInt() const { return mNum.i; }
    unsigned int AsUnsigned() const { return mNum.u; }
    bool AsBool() const { return mNum.b; }

private:
    EType mType;
    union
    {
        float f;
        double d;
        int i;
        unsigned int u;
        bool b;
    } mNum;
    std::string mText;
    ParameterList mList;
};

inline void ParameterList::AddValue(const ParamValue& value) { mList.push_back(value); }
inline void ParameterList::AddValue(ParamValue&& value) { mList.push_back(std::move(value)); }
inline void ParameterList::AddText(const char* s, std::size_t n) { mList.push_back(ParamValue::Text(s, n)); }
inline ParameterList& ParameterList::AddList()
{
    mList.push_back(ParamValue::List());
    return *mList.back().AsList();
}
inline void ParameterList::Clear() { mList.clear(); }
inline void ParameterList::Pop_Front()
{
    if (!mList.empty()) mList.erase(mList.begin());
}
inline void ParameterList::Reserve(std::size_t n) { mList.reserve(n); }
inline int ParameterList::GetSize() const { return static_cast<int>(mList.size()); }
inline bool ParameterList::IsEmpty() const { return mList.empty(); }
inline ParameterList::TVector_const_iterator ParameterList::begin() const { return mList.begin(); }
inline ParameterList::TVector_const_iterator ParameterList::end() const { return mList.end(); }
inline ParameterList::TVector_iterator ParameterList::begin() { return mList.begin(); }
inline ParameterList::TVector_iterator ParameterList::end() { return mList.end(); }
inline const ParamValue& ParameterList::operator[](int i) const { return mList[i]; }

// Strict conversions of a whole text to a number, shared with the
// readers of message texts: false for empty text, trailing characters,
// a non-finite value or one out of range of the type.
bool ParseDouble(const char* b, const char* e, double& out);
bool ParseFloat(const char* b, const char* e, float& out);
bool ParseInt(const char* b, const char* e, int& out);

} // namespace zeitgeist

#endif
