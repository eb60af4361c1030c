// Ordered list of script arguments or parsed S-expression values.
// Elements hold one of: std::string (atom or text), float, int, bool, ParameterList.
#ifndef ZEITGEIST_PARAMETERLIST_H
#define ZEITGEIST_PARAMETERLIST_H

#include <boost/any.hpp>
#include <string>
#include <vector>

namespace zeitgeist
{

class ParameterList
{
public:
    typedef std::vector<boost::any> TVector;
    typedef TVector::const_iterator TVector_const_iterator;
    typedef TVector::iterator TVector_iterator;

    void AddValue(const boost::any& value) { mList.push_back(value); }
    ParameterList& AddList();
    void Clear() { mList.clear(); }
    void Pop_Front() { if (!mList.empty()) mList.erase(mList.begin()); }

    int GetSize() const { return static_cast<int>(mList.size()); }
    bool IsEmpty() const { return mList.empty(); }

    TVector_const_iterator begin() const { return mList.begin(); }
    TVector_const_iterator end() const { return mList.end(); }
    TVector_iterator begin() { return mList.begin(); }
    TVector_iterator end() { return mList.end(); }
    const boost::any& operator[](int i) const { return mList[i]; }

    // Convert the element at iter, step past it and return true; at the
    // end or for an element that cannot be converted return false and
    // change neither value nor iter.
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

} // namespace zeitgeist

#endif
