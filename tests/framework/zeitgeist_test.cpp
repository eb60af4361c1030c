/*
 * Tests the zeitgeist core. The areas covered are path-addressed node trees, the class registry
 * and its script-callable functions, CachedPath, script variables and error reporting, log
 * priority streams, and ParameterList value conversion. Probe is a Leaf that logs OnLink and
 * OnUnlink into gEvents and exposes setValue and getValue to scripts. Derived inherits from Probe
 * and adds no members. CoreFixture registers both classes under "test/" and clears gEvents before
 * each test, so every event list starts empty.
 */
#include "framework/zeitgeist/cachedpath.h"
#include "framework/zeitgeist/core.h"
#include "framework/zeitgeist/logserver.h"
#include "framework/zeitgeist/scriptserver.h"
#include "framework/zeitgeist/zeitgeist.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

using namespace zeitgeist;

namespace
{
// Filled by Probe's link hooks; it is cleared by the fixture, and again mid-test where only later
// events matter.
std::vector<std::string> gEvents;

class Probe : public Leaf
{
public:
    void OnLink() override
    {
        boost::shared_ptr<Node> p = GetParent().lock();
        // The path is read inside OnLink, so the expected text proves the parent is already set by
        // then.
        gEvents.push_back("link " + GetName() + " in " + (p ? p->GetFullPath() : std::string("?")));
    }
    void OnUnlink() override { gEvents.push_back("unlink " + GetName()); }
    int mValue = 0;
};
DECLARE_CLASS(Probe);

// Accepts exactly one argument that converts to int and returns false for anything else. The
// script test relies on this when a two-argument call must fail and leave the 7 from the earlier
// call in place.
FUNCTION(Probe, setValue)
{
    int v = 0;
    ParameterList::TVector_const_iterator i = in.begin();
    if (in.GetSize() != 1 || !in.AdvanceValue(i, v)) return false;
    obj->mValue = v;
    return true;
}

FUNCTION(Probe, getValue)
{
    (void)in;
    // The returned int becomes the script value that the script test stores as Probe.Value.
    return obj->mValue;
}

void CLASS(Probe)::DefineClass()
{
    DEFINE_BASECLASS(zeitgeist/Leaf);
    DEFINE_FUNCTION(setValue);
    DEFINE_FUNCTION(getValue);
}

class Derived : public Probe
{
};
DECLARE_CLASS(Derived);
// The base is named without its "test/" directory; RegistryLookups depends on that name resolving.
void CLASS(Derived)::DefineClass() { DEFINE_BASECLASS(Probe); }

struct CoreFixture : public ::testing::Test
{
    // core is initialised from zg, so zg must be declared before core, as it is; members are built
    // in declaration order.
    CoreFixture() : zg(".rcssserver3d", "../../"), core(zg.GetCore())
    {
        core->RegisterClassObject(boost::shared_ptr<Class>(new CLASS(Probe)), "test/");
        core->RegisterClassObject(boost::shared_ptr<Class>(new CLASS(Derived)), "test/");
        gEvents.clear();
    }
    Zeitgeist zg;
    boost::shared_ptr<Core> core;
};
} // namespace

TEST_F(CoreFixture, PathsAndDirectoryCreation)
{
    boost::shared_ptr<CoreContext> ctx = core->CreateContext();
    // New creates the missing directories on the way to a.
    boost::shared_ptr<Leaf> a = ctx->New("test/Probe", "/sys/server/agent1/a");
    ASSERT_TRUE(a);
    EXPECT_EQ("/sys/server/agent1/a", a->GetFullPath());
    // A directory reports its path with a trailing slash, a leaf without one.
    EXPECT_EQ("/sys/server/agent1/", core->Get("/sys/server/agent1")->GetFullPath());
    EXPECT_EQ(a, core->Get("/sys//server/agent1//a"));  // "//" reads as "/"
    EXPECT_EQ(a, core->Get("/sys/server/agent1/a/"));
    EXPECT_FALSE(core->Get("/sys/server/agent1/b"));
    // Both a missing name and a path that continues below a leaf give null.
    EXPECT_FALSE(core->Get("/sys/server/agent1/a/x"));
    ASSERT_EQ(1u, gEvents.size());
    EXPECT_EQ("link a in /sys/server/agent1/", gEvents[0]);  // parent and name known in OnLink
}

TEST_F(CoreFixture, ChildrenKeepCreationOrderAndReplaceUnlinks)
{
    boost::shared_ptr<CoreContext> ctx = core->CreateContext();
    // The nodes are created in the order c, a, b, and GetChildren must keep that order rather than
    // sort by name.
    for (const char* n : {"c", "a", "b"}) ctx->New("test/Probe", std::string("/dir/") + n);
    std::vector<std::string> names;
    for (auto& c : core->Get("/dir")->GetChildren()) names.push_back(c->GetName());
    EXPECT_EQ((std::vector<std::string>{"c", "a", "b"}), names);

    gEvents.clear();
    boost::shared_ptr<Leaf> old = core->Get("/dir/a");
    // Creating a node at an existing path replaces it. The old node is unlinked first, then the
    // new one is linked, and the old node loses its parent.
    ctx->New("test/Probe", "/dir/a");
    ASSERT_EQ(2u, gEvents.size());
    EXPECT_EQ("unlink a", gEvents[0]);
    EXPECT_EQ("link a in /dir/", gEvents[1]);
    EXPECT_FALSE(old->GetParent().lock());
    EXPECT_NE(old, core->Get("/dir/a"));
}

TEST_F(CoreFixture, RegistryLookups)
{
    struct Case
    {
        const char* name;
        bool creates;
    } cases[] = {{"test/Probe", true}, {"test/Derived", true}, {"zeitgeist/Node", true},
                 {"Probe", false},     {"test/Nope", false},   {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.creates, core->New(c.name).get() != nullptr) << c.name;

    boost::shared_ptr<Class> derived = core->GetClass("test/Derived");
    ASSERT_TRUE(derived);
    EXPECT_TRUE(derived->SupportsClass("Derived"));
    EXPECT_TRUE(derived->SupportsClass("Probe"));  // base resolved inside "test/"
    EXPECT_TRUE(derived->SupportsClass("Leaf"));
    // Leaf appears in the chain but Node does not, so Probe's line reaches Leaf without passing
    // through Node.
    EXPECT_FALSE(derived->SupportsClass("Node"));
    EXPECT_NE(nullptr, derived->GetCmdProc("setValue"));  // inherited script function
}

TEST_F(CoreFixture, ChildOfClassAndSupportingClass)
{
    boost::shared_ptr<CoreContext> ctx = core->CreateContext();
    ctx->New("zeitgeist/Node", "/p/n");
    boost::shared_ptr<Leaf> d = ctx->New("test/Derived", "/p/d");
    boost::shared_ptr<Leaf> p = core->Get("/p");
    // GetChildOfClass matches only the exact class, while GetChildSupportingClass also accepts a
    // derived one.
    EXPECT_FALSE(p->GetChildOfClass("Probe"));
    EXPECT_EQ(d, p->GetChildOfClass("Derived"));
    EXPECT_EQ(d, p->GetChildSupportingClass("Probe"));
    EXPECT_EQ(core->Get("/p/n"), p->GetChildSupportingClass("Node"));
}

TEST_F(CoreFixture, CachedPathFollowsReplacement)
{
    boost::shared_ptr<CoreContext> ctx = core->CreateContext();
    ctx->New("test/Probe", "/x/p");
    CachedPath<Probe> cp;
    cp.SetKey(core, "/x/p");
    EXPECT_EQ(core->Get("/x/p"), cp.get());
    ctx->New("test/Probe", "/x/p");
    // After a replacement, the cached path yields the node now at /x/p, not the old one.
    EXPECT_EQ(core->Get("/x/p"), cp.get());
    core->Get("/x/p")->Unlink();
    // Once nothing is left at the path, the cached path reports itself expired.
    EXPECT_TRUE(cp.expired());
}

TEST_F(CoreFixture, ScriptVariablesAndFunctions)
{
    boost::shared_ptr<ScriptServer> script = core->GetScriptServer();
    core->CreateContext()->New("test/Probe", "/sys/server/probe");
    // The script sets an int, a float and a string variable. It raises when a valid call fails or
    // an invalid one is accepted, so Eval returns false if setValue misbehaves.
    ASSERT_TRUE(script->Eval("set_variable('Agent.Port', 3200)\n"
                             "set_variable('Agent.ThinkingTime', 2.5)\n"
                             "set_variable('Agent.Name', 'x')\n"
                             "raise 'call failed' unless call_function('/sys/server/probe', 'setValue', 7)\n"
                             "raise 'bad count passed' if call_function('/sys/server/probe', 'setValue', 1, 2)\n"
                             "set_variable('Probe.Value', call_function('/sys/server/probe', 'getValue'))\n"));

    int i = -1;
    float f = -1;
    std::string s;
    EXPECT_TRUE(script->GetVariable("Agent.Port", i));
    EXPECT_EQ(3200, i);
    EXPECT_TRUE(script->GetVariable("Agent.Port", f));  // an integer also reads as a float
    EXPECT_EQ(3200.0f, f);
    EXPECT_TRUE(script->GetVariable("Agent.ThinkingTime", f));
    EXPECT_EQ(2.5f, f);
    i = 42;
    EXPECT_FALSE(script->GetVariable("Agent.ThinkingTime", i));  // a float is no integer
    EXPECT_FALSE(script->GetVariable("Agent.Missing", i));
    EXPECT_EQ(42, i);  // untouched on failure
    EXPECT_TRUE(script->GetVariable("Agent.Name", s));
    EXPECT_EQ("x", s);
    EXPECT_TRUE(script->GetVariable("Probe.Value", i));
    EXPECT_EQ(7, i);
}

TEST_F(CoreFixture, ScriptErrorsAreLoggedAndReported)
{
    std::ostringstream err;
    // Script errors reach the log at error priority. The stream is detached again before err goes
    // out of scope.
    core->GetLogServer()->AddStream(&err, LogServer::eError);
    EXPECT_FALSE(core->GetScriptServer()->Eval("raise 'boom'"));
    EXPECT_FALSE(core->GetScriptServer()->Run("no-such-script.rb"));
    EXPECT_FALSE(core->GetScriptServer()->Eval("this is not ruby ("));
    // Buffered log text is written out before the stream is detached and read.
    core->GetLogServer()->flush();
    core->GetLogServer()->RemoveStream(&err);
    EXPECT_NE(std::string::npos, err.str().find("boom"));
    EXPECT_NE(std::string::npos, err.str().find("no-such-script.rb"));
    EXPECT_TRUE(core->GetScriptServer()->Eval("set_variable('After.Error', 1)"));  // interpreter still usable
}

TEST_F(CoreFixture, LogPrioritiesGoToTheirStreams)
{
    std::ostringstream normal, error;
    boost::shared_ptr<LogServer> log = core->GetLogServer();
    log->AddStream(&normal, LogServer::eNormal);
    log->AddStream(&error, LogServer::eError);
    log->Normal() << "n1 ";
    log->Error() << "e1 " << 8;
    // Priority(2) lands in the stream registered for eNormal, as the expected text shows.
    log->Priority(2) << "n2";
    log->flush();
    log->RemoveStream(&normal);
    log->RemoveStream(&error);
    // No separators are added between writes: "n1 " carries its own space.
    EXPECT_EQ("n1 n2", normal.str());
    EXPECT_EQ("e1 8", error.str());
}

TEST(ParameterList, AdvanceValueConversions)
{
    ParameterList l;
    l.AddValue(std::string("12"));
    l.AddValue(std::string("-3.5"));
    l.AddValue(std::string("abc"));
    l.AddValue(2.25f);
    l.AddValue(-4);

    struct Case
    {
        int index;
        bool asInt, asUnsigned, asFloat;
        int i;
        unsigned u;
        float f;
        const char* text;
    } cases[] = {
        {0, true, true, true, 12, 12u, 12.0f, "12"},
        {1, true, false, true, -3, 0u, -3.5f, "-3.5"},
        {2, false, false, false, 0, 0u, 0.0f, "abc"},
        {3, true, true, true, 2, 2u, 2.25f, "2.25"},
        {4, true, false, true, -4, 0u, -4.0f, "-4"},
    };
    // The table fixes the conversions. The text "-3.5" reads as -3 for int and fails for unsigned.
    // The float 2.25 reads as 2 for both int and unsigned. Negative values fail as unsigned. "abc"
    // reads only as text.
    for (const Case& c : cases)
    {
        // Each conversion restarts from the same element, so one failure cannot shift the one
        // after it.
        ParameterList::TVector_const_iterator start = l.begin() + c.index;
        ParameterList::TVector_const_iterator it = start;
        int i = 99;
        EXPECT_EQ(c.asInt, l.AdvanceValue(it, i)) << c.index;
        EXPECT_EQ(c.asInt ? c.i : 99, i) << c.index;
        EXPECT_EQ(c.asInt ? start + 1 : start, it) << c.index;  // unchanged on failure
        it = start;
        unsigned u = 99;
        EXPECT_EQ(c.asUnsigned, l.AdvanceValue(it, u)) << c.index;
        EXPECT_EQ(c.asUnsigned ? c.u : 99u, u) << c.index;
        it = start;
        float f = 99;
        EXPECT_EQ(c.asFloat, l.AdvanceValue(it, f)) << c.index;
        EXPECT_EQ(c.asFloat ? c.f : 99.0f, f) << c.index;
        it = start;
        std::string s;
        EXPECT_TRUE(l.AdvanceValue(it, s)) << c.index;  // any atom reads as text
        EXPECT_EQ(c.text, s) << c.index;
    }
    ParameterList::TVector_const_iterator end = l.end();
    float f = 1;
    // Reading at the end fails and leaves the target unchanged.
    EXPECT_FALSE(l.AdvanceValue(end, f));
    EXPECT_EQ(1.0f, f);
}
