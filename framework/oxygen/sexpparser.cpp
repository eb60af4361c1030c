/*
 * Parses a message of parenthesized expressions into a PredicateList in one pass, without
 * recursion. mScratch holds the values of all open lists side by side, and mFrames holds the index
 * in mScratch where each open list starts. Closing an inner list folds its range into one list
 * value, and closing an outermost list turns its elements into a predicate.
 */
#include "sexpparser.h"

namespace oxygen
{

namespace
{
inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
inline bool IsDelim(char c) { return c == '(' || c == ')' || IsSpace(c); }
} // namespace

boost::shared_ptr<PredicateList> SexpParser::Parse(const std::string& input)
{
    boost::shared_ptr<PredicateList> result(new PredicateList);
    result->Reserve(48);
    mScratch.clear();
    mFrames.clear();

    const char* p = input.data();
    const char* const end = p + input.size();
    int depth = 0; // open lists, counting those beyond kMaxDepth

    while (p < end)
    {
        const char c = *p;
        if (c == '(')
        {
            ++p;
            // Lists nested deeper than kMaxDepth get no frame: their words are dropped below and
            // their ')' is skipped, while depth still counts them.
            if (depth < kMaxDepth) mFrames.push_back(mScratch.size());
            ++depth;
        }
        else if (c == ')')
        {
            ++p;
            if (depth == 0) continue; // stray
            --depth;
            if (depth >= kMaxDepth) continue; // closing a dropped list
            const std::size_t start = mFrames.back();
            mFrames.pop_back();
            const std::size_t n = mScratch.size() - start;
            if (depth == 0)
            {
                // a predicate: first element names it
                std::string* name = n > 0 ? mScratch[start].AsText() : nullptr;
                // An outermost list that is empty or starts with a nested list, such as () or ((a)
                // b), yields no predicate.
                if (name != nullptr)
                {
                    Predicate& pred = result->AddPredicate();
                    pred.name.swap(*name);
                    pred.parameter.Reserve(n - 1);
                    for (std::size_t i = start + 1; i < start + n; ++i) pred.parameter.AddValue(std::move(mScratch[i]));
                }
                mScratch.clear();
            }
            else
            {
                // For (see (B 1 2)), at the inner ')' mScratch is [see, B, 1, 2] with start 1 and
                // n 3, and afterwards it is [see, (B 1 2)].
                zeitgeist::ParamValue list = zeitgeist::ParamValue::List();
                zeitgeist::ParameterList& l = *list.AsList();
                l.Reserve(n);
                for (std::size_t i = start; i < start + n; ++i) l.AddValue(std::move(mScratch[i]));
                mScratch.resize(start);
                mScratch.push_back(std::move(list));
            }
        }
        else if (IsSpace(c))
        {
            ++p;
        }
        else
        {
            const char* b = p;
            while (p < end && !IsDelim(*p)) ++p;
            // Words outside any list are ignored.
            if (depth > 0 && depth <= kMaxDepth) mScratch.push_back(zeitgeist::ParamValue::Text(b, p - b));
        }
    }

    // a last list left open (a cut message) is dropped
    mScratch.clear();
    mFrames.clear();
    return result;
}

void CLASS(SexpParser)::DefineClass() { DEFINE_BASECLASS(zeitgeist/Leaf); }

} // namespace oxygen
