/*
 * Implements the two Predicate helpers that move an Iterator into a nested list, which the
 * GetValue and AdvanceValue templates then read from.
 */
#include "predicate.h"

namespace oxygen
{

bool Predicate::FindParameter(Iterator& iter, const std::string& name) const
{
    const zeitgeist::ParameterList* list = iter.GetList();
    if (list == nullptr) return false;
    for (TListIterator i = list->begin(); i != list->end(); ++i)
    {
        const zeitgeist::ParameterList* sub = i->AsList();
        if (sub == nullptr || sub->GetSize() < 2) continue;
        const std::string* head = (*sub)[0].AsText();
        if (head == nullptr || *head != name) continue;
        // begin() + 1 skips the name element, and the size check above guarantees that at least
        // one value follows it.
        iter = Iterator(sub, sub->begin() + 1);
        return true;
    }
    return false;
}

bool Predicate::DescentList(Iterator& iter) const
{
    if (iter.AtEnd()) return false;
    const zeitgeist::ParameterList* sub = iter->AsList();
    if (sub == nullptr) return false;
    iter = Iterator(sub, sub->begin());
    return true;
}

} // namespace oxygen
