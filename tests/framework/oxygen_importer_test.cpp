// Scene files: what a good one builds, and how a bad one is refused
// without leaving anything behind.
#include "oxygen_testapp.h"
#include "framework/oxygen/body.h"
#include "framework/oxygen/joint.h"
#include "framework/oxygen/rubysceneimporter.h"
#include "framework/oxygen/transform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace
{
// A valid scene. $Half is 1.5 / 2 = 0.75, top sits at (1, -2, 1.5), and bob's z is 0.75 + 0.25 × 2
// + 0.1 = 1.35. The hinge attaches bob's own body first and top's body second.
const char* gGood = R"((OrvexScene 1)
; a two-part pendulum
(define $Z 1.5)
(define $Half (/ $Z 2))
(node Space rig
  (node Transform top
    (setLocalPos 1 (- 2) $Z)
    (node Body physics (setBox 2 0.1 0.2 0.3) (addBoxCollider 0.1 0.2 0.3)))
  (node Transform bob
    (setLocalPos 1 -2 (+ $Half (* 0.25 2) 0.1))
    (node Body physics (setSphere 0.5 0.05))
    (node HingeJoint swing
      (attach ../physics ../../top/physics)
      (setAnchor 0 0 0.1) (setAxis 1 0 0) (setLimits -10 10))))
)";

// A malformed scene with the 1-based line the error must name and the text that must follow
// "bad.rsg:<line>: ".
struct BadCase
{
    const char* name;
    const char* text;
    int line;
    const char* message;
};

// Each builds some nodes before its fault where it can.
const BadCase gBad[] = {
    {"empty", "", 1, "empty scene file"},
    {"no header", "(node Transform a)\n", 1, "expected the header (OrvexScene 1)"},
    {"wrong version", "(OrvexScene 2)\n", 1, "unsupported format version 2"},
    {"unclosed list", "(OrvexScene 1)\n(node Transform a\n  (setLocalPos 0 0 1)\n", 2, "missing ')'"},
    {"stray paren", "(OrvexScene 1)\n(node Transform a))\n", 2, "unexpected ')'"},
    {"unknown class", "(OrvexScene 1)\n(node Transform a)\n(node Transform b\n  (node Gizmo c))\n", 4,
     "unknown class 'Gizmo'"},
    {"unknown function", "(OrvexScene 1)\n(node Transform a (node Body p (setSphere 1 1)))\n(node Transform b (spin 3))\n",
     3, "unknown function 'spin'"},
    {"function fails", "(OrvexScene 1)\n(node Transform a\n  (node Body p\n    (setSphere -1 0.1)))\n", 4,
     "function 'setSphere' of node 'p' failed"},
    {"undefined name", "(OrvexScene 1)\n(node Transform a (setLocalPos $X 0 0))\n", 2, "undefined name '$X'"},
    {"division by zero", "(OrvexScene 1)\n(node Transform a (setLocalPos (/ 1 0) 0 0))\n", 2, "division by zero"},
    {"bad joint target",
     "(OrvexScene 1)\n(node Transform a (node Body p (setSphere 1 0.1))\n  (node HingeJoint j (attach ../p ../../nope/p)))\n",
     3, "function 'attach' of node 'j' failed"},
    {"duplicate name", "(OrvexScene 1)\n(node Transform a)\n(node Transform a)\n", 3, "node 'a' already exists"},
    {"function at top", "(OrvexScene 1)\n(setLocalPos 0 0 0)\n", 2, "function 'setLocalPos' outside a node"},
};

// Each id can be connected only once, because a second AgentConnect of the same id returns false.
// A test needing several aspects must use fresh ids.
boost::shared_ptr<oxygen::BaseNode> NewAspect(OxygenTestApp& t, int id)
{
    EXPECT_TRUE(t.gcs->AgentConnect(id));
    return t.gcs->GetAgentAspect(id);
}
} // namespace

TEST(SceneImporter, BuildsNodesBodiesAndJointsOfAGoodFile)
{
    // false skips the robot import, so agent ids are still free and the scene holds no robot.
    OxygenTestApp t(false);
    boost::shared_ptr<oxygen::BaseNode> aspect = NewAspect(t, 7);
    ASSERT_TRUE(aspect.get() != nullptr);
    oxygen::RubySceneImporter importer;
    // The name "good.rsg" is used only in error messages.
    ASSERT_TRUE(importer.ImportText(gGood, "good.rsg", aspect));

    auto body = [&](const std::string& part) {
        // The aspect of agent 7 followed by the node names from gGood.
        return boost::dynamic_pointer_cast<oxygen::Body>(t.Core()->Get("/usr/scene/AgentAspect7/rig/" + part + "/physics"));
    };
    ASSERT_TRUE(body("top").get() != nullptr);
    ASSERT_TRUE(body("bob").get() != nullptr);
    EXPECT_EQ(body("top")->GetPosition(), salt::Vector3f(1, -2, 1.5f));
    // 0.75 + 0.5 + 0.1
    EXPECT_NEAR(body("bob")->GetPosition().z(), 1.35f, 1e-6f);
    // The first argument of setBox in gGood sets the mass of 2.
    EXPECT_NEAR(body("top")->GetMass(), 2.0f, 1e-6f);
    boost::shared_ptr<oxygen::HingeJoint> j = boost::dynamic_pointer_cast<oxygen::HingeJoint>(
        t.Core()->Get("/usr/scene/AgentAspect7/rig/bob/swing"));
    ASSERT_TRUE(j.get() != nullptr);
    // The second attach target, ../../top/physics, becomes BI_SECOND.
    EXPECT_EQ(j->GetBody(oxygen::BI_SECOND), body("top"));
    const salt::Vector3f a = j->GetAnchor(oxygen::BI_FIRST);
    EXPECT_NEAR(a.z(), 0.1f, 1e-6f);
}

TEST(SceneImporter, RefusesABadFileNamingItsLineAndLeavesNothing)
{
    OxygenTestApp t(false);
    t.Capture(zeitgeist::LogServer::eError);
    // Ids start at 10 and rise once per case, so each case imports into a new, empty aspect.
    int id = 10;
    for (const BadCase& c : gBad)
    {
        SCOPED_TRACE(c.name);
        boost::shared_ptr<oxygen::BaseNode> aspect = NewAspect(t, id++);
        ASSERT_TRUE(aspect.get() != nullptr);
        // Clears the log so the search below sees only this case's messages.
        t.ClearLog();
        oxygen::RubySceneImporter importer;
        EXPECT_FALSE(importer.ImportText(c.text, "bad.rsg", aspect));
        const std::string want = "(RubySceneImporter) ERROR: bad.rsg:" + std::to_string(c.line) + ": " + c.message;
        EXPECT_NE(t.Log().find(want), std::string::npos) << t.Log();
        // Nodes built before the fault must be removed again.
        EXPECT_TRUE(aspect->GetChildren().empty());
    }
}

TEST(SceneImporter, MissingFileIsReportedByName)
{
    OxygenTestApp t(false);
    t.Capture(zeitgeist::LogServer::eError);
    boost::shared_ptr<oxygen::BaseNode> aspect = NewAspect(t, 1);
    ASSERT_TRUE(aspect.get() != nullptr);
    EXPECT_FALSE(aspect->ImportScene("rsg/agent/nao/none.rsg", zeitgeist::ParameterList()));
    EXPECT_NE(t.Log().find("(RubySceneImporter) ERROR: cannot open scene file 'rsg/agent/nao/none.rsg'"),
              std::string::npos);
    EXPECT_TRUE(aspect->GetChildren().empty());
}

TEST(SceneImporter, FileOnDiskAndTheSceneScriptFunction)
{
    OxygenTestApp t(false);
    // mkstemp replaces XXXXXX and creates the file. The descriptor is closed and the file is then
    // written through an ofstream.
    char name[] = "/tmp/orvex_sceneXXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        std::ofstream f(name);
        f << gGood;
    }
    boost::shared_ptr<oxygen::BaseNode> aspect = NewAspect(t, 3);
    zeitgeist::ParameterList args;
    args.AddValue(std::string(name));
    zeitgeist::GCValue r;
    // Calls importScene as a script function on the aspect's path. r receives its boolean result.
    ASSERT_TRUE(t.Core()->GetScriptServer()->CallFunction("/usr/scene/AgentAspect3", "importScene", args, r));
    EXPECT_TRUE(r.AsBool());
    EXPECT_TRUE(t.Core()->Get("/usr/scene/AgentAspect3/rig/bob/swing").get() != nullptr);
    // a second import of the same names is refused and changes nothing
    EXPECT_FALSE(aspect->ImportScene(name, zeitgeist::ParameterList()));
    // The one child rig from the first import is still there and unchanged.
    EXPECT_EQ(aspect->GetChildren().size(), 1u);
    std::remove(name);
}

// A second connect of the same id fails. AgentDisappear removes the aspect, and a second removal
// fails.
TEST(GameControl, ConnectsAgentsOnceAndRemovesThem)
{
    OxygenTestApp t(false);
    t.Capture(zeitgeist::LogServer::eError);
    ASSERT_TRUE(t.gcs.get() != nullptr);
    EXPECT_TRUE(t.gcs->GetAgentAspect(1).get() == nullptr);
    EXPECT_TRUE(t.gcs->AgentConnect(1));
    EXPECT_EQ(t.gcs->GetAgentAspect(1)->GetFullPath(), "/usr/scene/AgentAspect1/");
    EXPECT_FALSE(t.gcs->AgentConnect(1));
    EXPECT_TRUE(t.gcs->AgentDisappear(1));
    EXPECT_TRUE(t.gcs->GetAgentAspect(1).get() == nullptr);
    EXPECT_FALSE(t.gcs->AgentDisappear(1));
}
