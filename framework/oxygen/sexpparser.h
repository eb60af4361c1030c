// Parser of S-expression perception messages.
#ifndef OXYGEN_SEXPPARSER_H
#define OXYGEN_SEXPPARSER_H

#include "../zeitgeist/class.h"
#include "baseparser.h"
#include <vector>

namespace oxygen
{

// Every top-level list whose first element is an atom becomes a
// predicate named by that atom; its other elements become the
// parameters, atoms as texts and lists as nested parameter lists.
// Atoms outside lists, stray ")" and a last list left open are
// dropped; lists nested deeper than kMaxDepth are dropped whole.
class SexpParser : public BaseParser
{
public:
    static const int kMaxDepth = 32;

    boost::shared_ptr<PredicateList> Parse(const std::string& input) override;

private:
    // Elements of the lists still open, innermost last; reused.
    std::vector<zeitgeist::ParamValue> mScratch;
    std::vector<std::size_t> mFrames;
};

DECLARE_CLASS(SexpParser);

} // namespace oxygen

#endif
