// Parser of S-expression perception messages.
#ifndef OXYGEN_SEXPPARSER_H
#define OXYGEN_SEXPPARSER_H

#include "../zeitgeist/class.h"
#include "../zeitgeist/leaf.h"

namespace oxygen
{

class SexpParser : public zeitgeist::Leaf
{
};

DECLARE_CLASS(SexpParser);

} // namespace oxygen

#endif
