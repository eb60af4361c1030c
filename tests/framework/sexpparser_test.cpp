/*
 * Checks how SexpParser turns text into a list of Predicates, each a name plus a nested
 * ParameterList, and how the Predicate helpers walk that tree. Each case parses an input and
 * renders the result back to text through Dump, so the expected values are strings in which a
 * predicate shows as [name args] and a sub-list as (…). The tables cover five areas: well-formed
 * input, malformed input, the nesting limit SexpParser::kMaxDepth, reuse of one parser across
 * calls, and how the FindParameter, AdvanceValue and DescentList iterator rules behave.
 */
#include "framework/oxygen/sexpparser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using oxygen::Predicate;
using oxygen::PredicateList;
using oxygen::SexpParser;
using zeitgeist::ParameterList;

namespace
{
// Writes a parameter list back as text, to compare structure.
std::string Dump(const ParameterList& l)
{
    std::string s;
    for (ParameterList::TVector_const_iterator i = l.begin(); i != l.end(); ++i)
    {
        // A single space goes before every element except the first, so any run of spaces, tabs or
        // line breaks in the input comes out as one space, as the second Structure case shows.
        if (!s.empty()) s += ' ';
        // Sub-lists recurse and are wrapped in parentheses, so an empty sub-list prints as "()".
        // Anything that is neither a list nor text prints as "?". No expected string contains "?",
        // so these tests require the parser to store every atom, numbers included, as text.
        if (const ParameterList* sub = i->AsList())
            s += "(" + Dump(*sub) + ")";
        else if (const std::string* t = i->AsText())
            s += *t;
        else
            s += "?";
    }
    return s;
}

std::string Dump(const PredicateList& list)
{
    std::string s;
    // The space after the name is left out for an empty parameter list, so "(a)" renders as "[a]"
    // and not "[a ]".
    for (const Predicate& p : list) s += "[" + p.name + (p.parameter.IsEmpty() ? "" : " ") + Dump(p.parameter) + "]";
    return s;
}
} // namespace

TEST(SexpParser, Structure)
{
    struct Case
    {
        std::string in, out;
    };
    // The malformed cases fix the recovery rules. A stray ")" is skipped, and a top-level atom
    // outside parentheses is ignored. An expression that is empty or whose first element is a list
    // yields no predicate. An unclosed expression at the end is dropped, while the complete
    // expressions before it are kept.
    const std::vector<Case> cases = {
        {"(time (now 3.16))(GS (t 0.00) (pm BeforeKickOff))", "[time (now 3.16)][GS (t 0.00) (pm BeforeKickOff)]"},
        {"  (a)\n\t(b  c\r\nd)  ", "[a][b c d]"},
        {"(See (B (pol 1 2 3)) (P (team Orvex) (id 1)))", "[See (B (pol 1 2 3)) (P (team Orvex) (id 1))]"},
        {"(hear 0.96 self k,1.00,2.00,2135,3)", "[hear 0.96 self k,1.00,2.00,2135,3]"},
        {"(a ()(b)())", "[a () (b) ()]"},
        {"(x(y(z)))", "[x (y (z))]"},
        // what cannot be read is dropped, the rest is kept
        {"", ""},
        {"   ", ""},
        {"(", ""},
        {")))", ""},
        {"))(a 1)", "[a 1]"},
        {"(a 1))(b 2)", "[a 1][b 2]"},
        {"(a 1)(b (c 2)", "[a 1]"},
        {"(a 1)(b (c 2", "[a 1]"},
        {"atom (a 1) other", "[a 1]"},
        {"(() 1)((a) 2)(c)", "[c]"},
        {"()", ""},
    };
    // One parser serves every case, so the table also checks that a malformed input leaves nothing
    // behind for the case after it.
    SexpParser parser;
    for (const Case& c : cases)
    {
        boost::shared_ptr<PredicateList> list = parser.Parse(c.in);
        // Even for empty or wholly unreadable input, Parse returns a list; only its contents
        // differ.
        ASSERT_TRUE(list.get() != nullptr) << c.in;
        EXPECT_EQ(Dump(*list), c.out) << c.in;
    }
}

TEST(SexpParser, DeepNestingIsBoundedAndSkipped)
{
    SexpParser parser;
    // 16380 levels lie far beyond kMaxDepth. The first case never closes and the second closes
    // fully; in both, the deep part must vanish while a following (a 1) still parses.
    const int depth = 16380;
    struct Case
    {
        std::string in, out;
    };
    const std::string deep = std::string(depth, '(') + "x" + std::string(depth, ')');
    // In the third case p counts as level one, so the chain of 100 lists under it keeps kMaxDepth
    // - 1 levels. The last kept list is emptied because its child would lie one level too deep,
    // and z is dropped with it.
    const std::vector<Case> cases = {
        {std::string(depth, '('), ""},
        {deep + "(a 1)", "[a 1]"},
        // what lies deeper than the limit is dropped, the levels above and the siblings kept
        {"(p (q 1) " + std::string(100, '(') + "z" + std::string(100, ')') + " (r 2))",
         "[p (q 1) " + std::string(SexpParser::kMaxDepth - 1, '(') + std::string(SexpParser::kMaxDepth - 1, ')') + " (r 2)]"},
    };
    // Only the first 30 characters of an input go into a failure message, since these inputs run
    // to tens of thousands of characters.
    for (const Case& c : cases) EXPECT_EQ(Dump(*parser.Parse(c.in)), c.out) << c.in.substr(0, 30);

    // lists down to the limit are kept whole
    std::string in = "(p";
    // Builds p followed by kMaxDepth - 1 nested (l …) lists, each one the last element of its
    // parent, then closes them all. That makes exactly kMaxDepth levels, counting the predicate as
    // one.
    for (int i = 1; i < SexpParser::kMaxDepth; ++i) in += " (l";
    in += std::string(SexpParser::kMaxDepth, ')');
    boost::shared_ptr<PredicateList> list = parser.Parse(in);
    ASSERT_EQ(list->GetSize(), 1);
    int levels = 1;
    const ParameterList* l = &(*list)[0].parameter;
    // Walks down through the last element of each list for as long as it is a list. Reaching a
    // count of kMaxDepth shows that nothing at the limit itself was cut.
    while (!l->IsEmpty() && (*l)[l->GetSize() - 1].IsList())
    {
        l = (*l)[l->GetSize() - 1].AsList();
        ++levels;
    }
    EXPECT_EQ(levels, SexpParser::kMaxDepth);
}

TEST(SexpParser, ReuseGivesIndependentResults)
{
    SexpParser parser;
    boost::shared_ptr<PredicateList> a = parser.Parse("(a (b 1))");
    // An unclosed input between two good ones. Its partial "(c 2 (d" must neither appear in its
    // own result nor leak into the next call to Parse.
    boost::shared_ptr<PredicateList> b = parser.Parse("(c 2 (d");
    boost::shared_ptr<PredicateList> c = parser.Parse("(e 3)");
    EXPECT_EQ(Dump(*a), "[a (b 1)]");
    EXPECT_EQ(Dump(*b), "");
    EXPECT_EQ(Dump(*c), "[e 3]");
}

TEST(Predicate, FindParameter)
{
    SexpParser parser;
    // The top-level entries are chosen for edge cases. There is a (team) without a value before a
    // later team that has one, and two id entries. There is also an (x) with no value, a numeric
    // name 7, pol buried inside head, a list whose head is itself a list, a bare atom id and a
    // later (id 6).
    boost::shared_ptr<PredicateList> list =
        parser.Parse("(P (team) (id 4) (x) (id 9) (head (pol 1 2 3)) (7 8) (team Orvex) ((id) 5) id (id 6))");
    const Predicate& p = (*list)[0];

    struct Case
    {
        const char* name;
        bool found;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"id", true, "4"},        // the first of two counts
        {"team", true, "Orvex"},  // a name without a value counts as absent
        {"x", false, ""},
        {"7", true, "8"},
        {"pol", false, ""},       // not searched inside nested lists
        {"P", false, ""},
        {"nothing", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // from wherever the iterator stands, the search starts at the first element
        Predicate::Iterator iter = p.begin();
        ++iter;
        ++iter;
        ++iter;
        // On a miss the iterator must stay where it stood, so this copy lets the miss branch
        // compare against it.
        const Predicate::Iterator before = iter;
        EXPECT_EQ(p.FindParameter(iter, c.name), c.found);
        if (!c.found)
        {
            EXPECT_TRUE(iter == before);
            continue;
        }
        std::string value;
        // On a hit the iterator is left on the first value after the name, so AdvanceValue reads
        // that value.
        EXPECT_TRUE(p.AdvanceValue(iter, value));
        EXPECT_EQ(value, c.value);
    }

    // inside a nested list
    Predicate::Iterator iter = p.begin();
    // After head is found the iterator belongs to head's list, so the next search runs through
    // that list and finds pol, which the top-level searches above could not.
    ASSERT_TRUE(p.FindParameter(iter, "head"));
    ASSERT_TRUE(p.FindParameter(iter, "pol"));
    float d = 0, t = 0, f = 0, extra = 0;
    EXPECT_TRUE(p.AdvanceValue(iter, d) && p.AdvanceValue(iter, t) && p.AdvanceValue(iter, f));
    // Exactly three values follow pol, so a fourth read fails; 1 + 2 + 3 = 6 is exact in float.
    EXPECT_FALSE(p.AdvanceValue(iter, extra));
    EXPECT_EQ(d + t + f, 6.0f);
}

TEST(Predicate, DescentList)
{
    SexpParser parser;
    boost::shared_ptr<PredicateList> list = parser.Parse("(S atom (B (pol 1 2 3)) ())");
    const Predicate& p = (*list)[0];

    Predicate::Iterator iter = p.begin();
    EXPECT_FALSE(p.DescentList(iter)); // an atom
    EXPECT_TRUE(iter == p.begin());
    ++iter;
    // DescentList moves its argument into the sub-list, so a copy is used to keep iter on the
    // outer list.
    Predicate::Iterator sub = iter;
    ASSERT_TRUE(p.DescentList(sub));
    std::string name;
    EXPECT_TRUE(p.AdvanceValue(sub, name));
    EXPECT_EQ(name, "B");
    ++iter;
    sub = iter;
    ASSERT_TRUE(p.DescentList(sub)); // an empty list
    // Descending into () succeeds, but the iterator starts at the end, so no value can be read
    // from it.
    EXPECT_TRUE(sub.AtEnd());
    EXPECT_FALSE(p.AdvanceValue(sub, name));
    ++iter;
    // (S atom (B …) ()) has three elements after the name, so the third step reaches the end,
    // where a descent fails.
    EXPECT_TRUE(iter.AtEnd());
    EXPECT_FALSE(p.DescentList(iter));
}
