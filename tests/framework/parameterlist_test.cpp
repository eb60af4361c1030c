/*
 * Tests zeitgeist ParameterList reads: AdvanceValue turning text into float, int and unsigned
 * under strict rules, typed reads of script argument values, and GetValue, which reads without
 * moving the iterator. A failed read must leave both the output variable (preset to 42 or 99) and
 * the iterator unchanged. ReadText checks the iterator side for every text case.
 */
#include "framework/zeitgeist/parameterlist.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

using zeitgeist::ParameterList;

namespace
{
// Reads one value of type T from a list holding the text in; checks the
// iterator moved exactly when the read succeeded.
template <typename T>
bool ReadText(const std::string& in, T& out)
{
    ParameterList l;
    l.AddText(in.data(), in.size());
    ParameterList::TVector_const_iterator it = l.begin();
    const bool ok = l.AdvanceValue(it, out);
    // The list holds one entry, so after a successful read the iterator is at end.
    EXPECT_TRUE(ok ? it == l.end() : it == l.begin()) << in;
    return ok;
}
} // namespace

TEST(ParameterList, FloatFromText)
{
    struct Case
    {
        const char* in;
        bool ok;
        float value;
    };
    // The whole text must be a finite decimal number: leading spaces, trailing characters, hex and
    // nan/inf are refused. 1e39 exceeds the largest float, about 3.4e38.
    const std::vector<Case> cases = {
        {"1.5", true, 1.5f},   {"-0.00", true, -0.0f}, {"22.59", true, 22.59f}, {"+2", true, 2.0f},
        {"3", true, 3.0f},     {"1e3", true, 1000.0f}, {".5", true, 0.5f},      {"-12.50", true, -12.5f},
        {"", false, 0},        {"abc", false, 0},      {"1.5x", false, 0},      {" 1.5", false, 0},
        {"nan", false, 0},     {"-inf", false, 0},     {"inf", false, 0},       {"1e39", false, 0},
        {"1e999", false, 0},   {"+", false, 0},        {"--1", false, 0},       {"0x10", false, 0},
    };
    for (const Case& c : cases)
    {
        float v = 42.0f;
        EXPECT_EQ(ReadText(c.in, v), c.ok) << c.in;
        EXPECT_EQ(v, c.ok ? c.value : 42.0f) << c.in;
    }
}

TEST(ParameterList, IntegersFromText)
{
    struct Case
    {
        const char* in;
        bool intOk;
        int intValue;
        bool unsignedOk;
        unsigned int unsignedValue;
    };
    // Fractions truncate toward zero ("-2.9" gives -2), and unsigned refuses negatives. 2147483648
    // fits unsigned but not int. 4294967296 is 2^32 and fits neither.
    const std::vector<Case> cases = {
        {"42", true, 42, true, 42u},
        {"-3", true, -3, false, 0},
        {"0", true, 0, true, 0},
        {"+7", true, 7, true, 7u},
        {"3.7", true, 3, true, 3u}, // a fraction is cut off
        {"-2.9", true, -2, false, 0},
        {"2147483647", true, INT_MAX, true, 2147483647u},
        {"2147483648", false, 0, true, 2147483648u},
        {"4294967296", false, 0, false, 0},
        {"-2147483649", false, 0, false, 0},
        {"1e999", false, 0, false, 0},
        {"nan", false, 0, false, 0},
        {"abc", false, 0, false, 0},
        {"12a", false, 0, false, 0},
        {"", false, 0, false, 0},
    };
    for (const Case& c : cases)
    {
        int i = 99;
        unsigned int u = 99;
        EXPECT_EQ(ReadText(c.in, i), c.intOk) << c.in;
        EXPECT_EQ(i, c.intOk ? c.intValue : 99) << c.in;
        EXPECT_EQ(ReadText(c.in, u), c.unsignedOk) << c.in;
        EXPECT_EQ(u, c.unsignedOk ? c.unsignedValue : 99u) << c.in;
    }
}

TEST(ParameterList, ScriptArgumentsAndTexts)
{
    ParameterList l;
    l.AddValue(boost::any(2.75f));
    l.AddValue(boost::any(-4));
    l.AddValue(boost::any(std::string("walkto")));
    l.AddValue(boost::any(true));
    ParameterList& sub = l.AddList();
    sub.AddValue(boost::any(1));
    l.AddValue(boost::any(3.5)); // a double

    // A failed AdvanceValue leaves it in place, so the next read can try another type on the same
    // entry.
    ParameterList::TVector_const_iterator it = l.begin();
    float f = 0;
    int i = 0;
    std::string s;
    bool b = false;
    double d = 0;
    EXPECT_TRUE(l.AdvanceValue(it, f));
    EXPECT_EQ(f, 2.75f);
    EXPECT_FALSE(l.AdvanceValue(it, b)); // a number is no bool; iterator stays
    EXPECT_TRUE(l.AdvanceValue(it, i));
    EXPECT_EQ(i, -4);
    EXPECT_FALSE(l.AdvanceValue(it, f)); // a name is no number
    EXPECT_TRUE(l.AdvanceValue(it, s));
    EXPECT_EQ(s, "walkto");
    EXPECT_TRUE(l.AdvanceValue(it, b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(l.AdvanceValue(it, s)); // a list is no text
    // No scalar read accepts the sub-list, so the iterator is moved past it by hand.
    ASSERT_TRUE(it->IsList());
    EXPECT_EQ(it->AsList()->GetSize(), 1);
    ++it;
    EXPECT_TRUE(l.AdvanceValue(it, d));
    EXPECT_EQ(d, 3.5);
    EXPECT_TRUE(it == l.end());
    // At end every read fails.
    EXPECT_FALSE(l.AdvanceValue(it, s));
    EXPECT_FALSE(l.AdvanceValue(it, f));
    EXPECT_EQ(l.GetSize(), 6);

    // numbers read as text, non-finite numbers read as no number
    ParameterList n;
    n.AddValue(boost::any(7));
    n.AddValue(boost::any(std::numeric_limits<float>::quiet_NaN()));
    n.AddValue(boost::any(1e300));
    it = n.begin();
    // GetValue does not advance, hence the explicit ++it between reads.
    EXPECT_TRUE(n.GetValue(it, s));
    EXPECT_EQ(s, "7");
    ++it;
    EXPECT_FALSE(n.GetValue(it, f));
    ++it;
    EXPECT_FALSE(n.GetValue(it, f)); // does not fit a float
    // The same entry that is too large for a float reads as a double.
    EXPECT_TRUE(n.GetValue(it, d));
}
