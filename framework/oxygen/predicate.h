// A parsed predicate: a name and its parameters (atoms and nested lists).
#ifndef OXYGEN_PREDICATE_H
#define OXYGEN_PREDICATE_H

#include "../zeitgeist/parameterlist.h"
#include <string>
#include <vector>

namespace oxygen
{

class Predicate
{
public:
    typedef zeitgeist::ParameterList::TVector_const_iterator TListIterator;

    // A position inside one (possibly nested) parameter list.
    class Iterator
    {
    public:
        Iterator() : mList(nullptr) {}
        Iterator(const zeitgeist::ParameterList* list, TListIterator iter) : mList(list), mIter(iter) {}
        explicit Iterator(const zeitgeist::ParameterList& list) : mList(&list), mIter(list.begin()) {}

        const zeitgeist::ParamValue& operator*() const { return *mIter; }
        const zeitgeist::ParamValue* operator->() const { return &*mIter; }
        Iterator& operator++() { ++mIter; return *this; }
        bool operator==(const Iterator& o) const { return mList == o.mList && mIter == o.mIter; }
        bool operator!=(const Iterator& o) const { return !(*this == o); }

        const zeitgeist::ParameterList* GetList() const { return mList; }
        TListIterator& GetIterator() { return mIter; }
        const TListIterator& GetIterator() const { return mIter; }
        bool AtEnd() const { return mList == nullptr || mIter == mList->end(); }

    private:
        const zeitgeist::ParameterList* mList;
        TListIterator mIter;
    };

    std::string name;
    zeitgeist::ParameterList parameter;

    Iterator begin() const { return Iterator(&parameter, parameter.begin()); }
    Iterator end() const { return Iterator(&parameter, parameter.end()); }

    // Searches the whole list iter belongs to, from its first element, for
    // the first nested list whose first element is the text name and that
    // holds at least one more element. On success iter stands on that
    // list's second element; otherwise iter is left alone.
    bool FindParameter(Iterator& iter, const std::string& name) const;

    // True when the element at iter is a nested list; iter then stands on
    // that list's first element.
    bool DescentList(Iterator& iter) const;

    // Converts the element at iter and steps past it (see ParameterList).
    template <typename T>
    bool AdvanceValue(Iterator& iter, T& value) const
    {
        if (iter.GetList() == nullptr) return false;
        return iter.GetList()->AdvanceValue(iter.GetIterator(), value);
    }

    // Value of the first element at iter, without moving iter.
    template <typename T>
    bool GetValue(const Iterator& iter, T& value) const
    {
        Iterator i = iter;
        return AdvanceValue(i, value);
    }

    // First value of the sub-list name of the list iter belongs to.
    template <typename T>
    bool GetValue(const Iterator& iter, const std::string& name, T& value) const
    {
        Iterator i = iter;
        return FindParameter(i, name) && AdvanceValue(i, value);
    }
};

// The predicates of one message, in message order.
class PredicateList
{
public:
    typedef std::vector<Predicate> TList;
    typedef TList::const_iterator TIterator;

    Predicate& AddPredicate()
    {
        mList.emplace_back();
        return mList.back();
    }
    void Reserve(std::size_t n) { mList.reserve(n); }
    void Clear() { mList.clear(); }
    int GetSize() const { return static_cast<int>(mList.size()); }
    bool IsEmpty() const { return mList.empty(); }
    TIterator begin() const { return mList.begin(); }
    TIterator end() const { return mList.end(); }
    const Predicate& operator[](int i) const { return mList[i]; }

private:
    TList mList;
};

} // namespace oxygen

#endif
