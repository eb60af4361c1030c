// Interface of the parsers that turn message text into predicates.
#ifndef OXYGEN_BASEPARSER_H
#define OXYGEN_BASEPARSER_H

#include "../zeitgeist/leaf.h"
#include "predicate.h"
#include <boost/shared_ptr.hpp>
#include <string>

namespace oxygen
{

class BaseParser : public zeitgeist::Leaf
{
public:
    // The predicates of input; null when there is nothing to read.
    virtual boost::shared_ptr<PredicateList> Parse(const std::string& input) = 0;
};

} // namespace oxygen

#endif
