// The training server on the imported robot and the ball.
#include "../framework/oxygen_testapp.h"
#include "framework/oxygen/body.h"
#include "framework/oxygen/joint.h"
#include "framework/oxygen/transform.h"
#include "train/trainserver.h"
#include "train/trainsystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace
{
// The result TestTrainSystem::Init returns. It is global across tests, so any test that sets it to
// false must set it back to true.
bool gTestSystemInitResult = true;

// A training system whose Init returns gTestSystemInitResult and whose Update and Reset do
// nothing.
class TestTrainSystem : public TrainSystem
{
public:
    bool Init() override { return gTestSystemInitResult; }
    void Update() override {}
    void Reset() override {}
    // True while the weak reference to the training server is still alive, which shows that init
    // linked the new system to its server.
    bool HasServer() const { return !mTrainServer.expired(); }
};
} // namespace

// Class object for TestTrainSystem, registered by the tests so the training server can create it
// by name.
DECLARE_CLASS(TestTrainSystem);
void CLASS(TestTrainSystem)::DefineClass() { DEFINE_BASECLASS(TrainSystem); }

namespace
{
using Args = std::vector<boost::any>;

// Calls fn on the training server node with args as parameters. A failed call is a non-fatal test
// failure naming fn, and the default GCValue is then returned.
zeitgeist::GCValue Call(OxygenTestApp& t, const std::string& fn, const Args& args = Args())
{
    zeitgeist::ParameterList in;
    for (const boost::any& a : args) in.AddValue(a);
    zeitgeist::GCValue r;
    EXPECT_TRUE(t.Core()->GetScriptServer()->CallFunction("/sys/server/trainserver", fn, in, r)) << fn;
    return r;
}

// Null when the node is missing or is not a TrainServer.
boost::shared_ptr<TrainServer> Server(OxygenTestApp& t)
{
    return boost::dynamic_pointer_cast<TrainServer>(t.Core()->Get("/sys/server/trainserver"));
}

// Collects the Body of each Transform child of agent id's spacenao node, in child order; the tests
// use bodies[0] as a reference body.
std::vector<boost::shared_ptr<oxygen::Body> > RobotBodies(OxygenTestApp& t, int id = 1)
{
    std::vector<boost::shared_ptr<oxygen::Body> > out;
    boost::shared_ptr<zeitgeist::Leaf> space = t.Core()->Get("/usr/scene/AgentAspect" + std::to_string(id) + "/spacenao");
    for (const auto& part : space->GetChildren())
        out.push_back(boost::dynamic_pointer_cast<oxygen::Transform>(part)->GetBody());
    return out;
}

// Compares component by component, each within the absolute tolerance tol.
void ExpectVec(const salt::Vector3f& got, const salt::Vector3f& want, float tol)
{
    EXPECT_NEAR(got.x(), want.x(), tol);
    EXPECT_NEAR(got.y(), want.y(), tol);
    EXPECT_NEAR(got.z(), want.z(), tol);
}

// Returns f unchanged, so the value is stored in the boost::any argument as a float.
float Arg(float f) { return f; }
} // namespace

// Parts are looked up under /usr/scene/AgentAspect followed by the active id. setActiveId with an
// empty string returns true but keeps the current id, and a wrong argument count returns false.
TEST(TrainServer, PartLookupsFollowTheActiveId)
{
    OxygenTestApp t;
    ASSERT_TRUE(t.imported);
    boost::shared_ptr<TrainServer> ts = Server(t);
    ASSERT_TRUE(ts.get() != nullptr);
    EXPECT_EQ(Call(t, "getActiveId").AsString(), "1");
    EXPECT_EQ(ts->GetRobotPart(PART_LTHIGH)->GetFullPath(), "/usr/scene/AgentAspect1/spacenao/lthigh/");

    // A second agent with the robot imported gives id 2 something to resolve.
    ASSERT_TRUE(t.gcs->AgentConnect(2));
    ASSERT_TRUE(t.gcs->GetAgentAspect(2)->ImportScene("rsg/agent/nao/nao.rsg", zeitgeist::ParameterList()));
    EXPECT_TRUE(Call(t, "setActiveId", {2}).AsBool());
    EXPECT_EQ(ts->GetActiveId(), "2");
    EXPECT_EQ(ts->GetRobotPart(PART_LTHIGH)->GetFullPath(), "/usr/scene/AgentAspect2/spacenao/lthigh/");

    EXPECT_TRUE(Call(t, "setActiveId", {std::string()}).AsBool());
    EXPECT_EQ(ts->GetActiveId(), "2");
    EXPECT_FALSE(Call(t, "setActiveId").AsBool());
    EXPECT_FALSE(Call(t, "setActiveId", {std::string("1"), std::string("2")}).AsBool());
    EXPECT_EQ(ts->GetActiveId(), "2");

    // the elbow rows name the upper arms
    EXPECT_EQ(ts->GetRobotPartPos(PART_LELBOW), ts->GetRobotPartPos(PART_LUPPERARM));
    EXPECT_EQ(ts->GetRobotPartPos(PART_RELBOW), ts->GetRobotPartPos(PART_RUPPERARM));
    EXPECT_EQ(ts->GetRobotPartJoint(PART_LELBOW)->GetName(), "laj2");
    EXPECT_EQ(ts->GetRobotPartJoint(PART_RFOOT)->GetName(), "rlj6");
}

// Failed lookups return null or a zero vector, and each stage of the lookup chain logs its own
// message.
TEST(TrainServer, MissingPartsAreLoggedAndYieldNothing)
{
    OxygenTestApp t;
    ASSERT_TRUE(t.imported);
    boost::shared_ptr<TrainServer> ts = Server(t);
    t.Capture(zeitgeist::LogServer::eError);

    EXPECT_TRUE(ts->GetRobotPartJoint(PART_BODY).get() == nullptr);
    EXPECT_EQ(t.Log(), "(TrainServer) RobotPart Joint get failed!\n");

    t.ClearLog();
    // 24 is not a known part: the result is a zero vector, and the part, transform and body stages
    // each log one line.
    EXPECT_EQ(ts->GetRobotPartPos(static_cast<RobotPart>(24)), salt::Vector3f(0, 0, 0));
    EXPECT_EQ(t.Log(), "(TrainServer) unknown robot part!\n"
                       "(TrainServer) RobotPart 24 Transform get failed!\n"
                       "(TrainServer) Body get failed!\n");

    t.ClearLog();
    ts->SetActiveId("9"); // no such agent: empty without a lookup message
    EXPECT_TRUE(ts->GetRobotPart(PART_HEAD).get() == nullptr);
    EXPECT_EQ(t.Log(), "");
    // The joint lookup logs the transform message without a number, while the body lookup adds the
    // part number, 2 for PART_NECK.
    EXPECT_TRUE(ts->GetRobotPartJoint(PART_HEAD).get() == nullptr);
    EXPECT_EQ(t.Log(), "(TrainServer) RobotPart Transform get failed!\n");
    t.ClearLog();
    EXPECT_TRUE(ts->GetRobotPartBody(PART_NECK).get() == nullptr);
    EXPECT_EQ(t.Log(), "(TrainServer) RobotPart 2 Transform get failed!\n");
}

TEST(TrainServer, BallScriptFunctions)
{
    OxygenTestApp t;
    boost::shared_ptr<oxygen::Body> ball =
        boost::dynamic_pointer_cast<oxygen::Body>(t.Core()->Get("/usr/scene/Ball/physics"));
    ASSERT_TRUE(ball.get() != nullptr);

    ball->SetVelocity(salt::Vector3f(3, 3, 3));
    ball->SetAngularVelocity(salt::Vector3f(1, 1, 1));
    // dropBall moves the ball to the three coordinates and zeroes both its linear and angular
    // velocity.
    EXPECT_TRUE(Call(t, "dropBall", {Arg(1.5f), 2, Arg(-0.25f)}).AsBool());
    EXPECT_EQ(ball->GetPosition(), salt::Vector3f(1.5f, 2, -0.25f));
    EXPECT_EQ(ball->GetVelocity(), salt::Vector3f(0, 0, 0));
    EXPECT_EQ(ball->GetAngularVelocity(), salt::Vector3f(0, 0, 0));

    struct Case
    {
        Args args;
        bool isFloat;
        float value;
    };
    // getBallPos takes a single index from 0 to 2 and returns that coordinate as a float. An index
    // out of range, no argument, a string or two arguments each give a bool false.
    const Case cases[] = {
        {{0}, true, 1.5f}, {{1}, true, 2.0f}, {{2}, true, -0.25f}, {{3}, false, 0},
        {{-1}, false, 0},  {{}, false, 0},    {{std::string("x")}, false, 0}, {{0, 1}, false, 0},
    };
    for (const Case& c : cases)
    {
        zeitgeist::GCValue r = Call(t, "getBallPos", c.args);
        if (c.isFloat)
        {
            ASSERT_EQ(r.GetType(), zeitgeist::GCValue::eFloat);
            EXPECT_EQ(r.AsFloat(), c.value);
        }
        else
        {
            ASSERT_EQ(r.GetType(), zeitgeist::GCValue::eBool);
            EXPECT_FALSE(r.AsBool());
        }
    }

    ball->Disable();
    // setBallVel also re-enables the disabled body.
    EXPECT_TRUE(Call(t, "setBallVel", {1, 0, Arg(0.5f)}).AsBool());
    EXPECT_TRUE(ball->IsEnabled());
    EXPECT_EQ(ball->GetVelocity(), salt::Vector3f(1, 0, 0.5f));
    // Two components, or a string where a number belongs, make the call return false.
    EXPECT_FALSE(Call(t, "setBallVel", {1, 0}).AsBool());
    EXPECT_FALSE(Call(t, "dropBall", {1, 0, std::string("up")}).AsBool());

    // without the ball
    t.Capture(zeitgeist::LogServer::eError);
    // With the ball node removed, getBallPos answers -1000 for every coordinate and logs the
    // failure, while dropBall and setBallVel still return true.
    boost::shared_ptr<zeitgeist::Leaf> node = t.Core()->Get("/usr/scene/Ball");
    node->UnlinkChildren();
    node->Unlink();
    EXPECT_EQ(Call(t, "getBallPos", {0}).AsFloat(), -1000.0f);
    EXPECT_EQ(Server(t)->GetBallPos(), salt::Vector3f(-1000, -1000, -1000));
    EXPECT_NE(t.Log().find("(TrainServer) Ball Transform get failed!\n"), std::string::npos);
    EXPECT_TRUE(Call(t, "dropBall", {0, 0, 0}).AsBool());
    EXPECT_TRUE(Call(t, "setBallVel", {0, 0, 0}).AsBool());
}

TEST(TrainServer, MoveAndRotateAgentUprightsATiltedRobot)
{
    OxygenTestApp t;
    ASSERT_TRUE(t.imported);
    boost::shared_ptr<TrainServer> ts = Server(t);
    std::vector<boost::shared_ptr<oxygen::Body> > bodies = RobotBodies(t);
    ASSERT_EQ(bodies.size(), 23u);
    boost::shared_ptr<oxygen::Body> torso = ts->GetRobotPartBody(PART_BODY);
    const salt::Vector3f t0 = torso->GetPosition();
    // Offsets of each body from the torso in the imported pose, used to predict where each body
    // ends up after the move.
    std::map<oxygen::Body*, salt::Vector3f> offset;
    for (const auto& b : bodies) offset[b.get()] = b->GetPosition() - t0;

    // tilt the whole robot by 30 degrees about x and 20 about z, set it moving
    const salt::Matrix tilt = salt::Matrix::RotationZ(0.349066f) * salt::Matrix::RotationX(0.523599f);
    for (const auto& b : bodies)
    {
        b->SetPosition(tilt.Rotate(offset[b.get()]) + salt::Vector3f(3, 1, 0.7f));
        b->SetRotation(tilt);
        b->SetVelocity(salt::Vector3f(1, 2, 3));
        b->SetAngularVelocity(salt::Vector3f(0.5f, 0, 0));
    }

    // Moves the torso to (1, 2, 0.4) turned by 90 degrees; each body is expected upright again,
    // turned about z only, and at rest.
    EXPECT_TRUE(Call(t, "moveAndRotateAgent", {1, 2, Arg(0.4f), 90}).AsBool());

    ExpectVec(torso->GetPosition(), salt::Vector3f(1, 2, 0.4f), 1e-5f);
    for (const auto& b : bodies)
    {
        // turned by 90 degrees about z: (x, y, z) -> (-y, x, z)
        const salt::Vector3f o = offset[b.get()];
        // For example, a body offset (0.1, 0, 0) from the torso is expected at (1 - 0, 2 + 0.1,
        // 0.4 + 0) = (1, 2.1, 0.4).
        ExpectVec(b->GetPosition(), salt::Vector3f(1 - o.y(), 2 + o.x(), 0.4f + o.z()), 1e-5f);
        const salt::Matrix r = b->GetRotation();
        // These are the axes of a pure 90 degree turn about z, so the 30 and 20 degree tilt must
        // be fully undone.
        ExpectVec(r.Right(), salt::Vector3f(0, 1, 0), 1e-5f);
        ExpectVec(r.Up(), salt::Vector3f(-1, 0, 0), 1e-5f);
        ExpectVec(r.Forward(), salt::Vector3f(0, 0, 1), 1e-5f);
        EXPECT_EQ(b->GetVelocity(), salt::Vector3f(0, 0, 0));
        EXPECT_EQ(b->GetAngularVelocity(), salt::Vector3f(0, 0, 0));
    }

    // without a robot the script still answers true
    t.Capture(zeitgeist::LogServer::eError);
    // Agent 4 does not exist: the call logs a parent error yet returns true, while three arguments
    // instead of four give false.
    ts->SetActiveId("4");
    EXPECT_TRUE(Call(t, "moveAndRotateAgent", {0, 0, 0, 0}).AsBool());
    EXPECT_NE(t.Log().find("(TrainServer) MoveAndRotateAgent ERROR: can't get parent node.\n"), std::string::npos);
    EXPECT_FALSE(Call(t, "moveAndRotateAgent", {0, 0, 0}).AsBool());
}

TEST(TrainServer, SaveStepsRestorePutsEveryBodyBackAtRest)
{
    OxygenTestApp t;
    ASSERT_TRUE(t.imported);
    std::vector<boost::shared_ptr<oxygen::Body> > bodies = RobotBodies(t);
    t.Capture(zeitgeist::LogServer::eError);

    const salt::Vector3f before = bodies[0]->GetPosition();
    // Restoring before any save logs once for each of the 23 bodies and leaves positions
    // unchanged.
    EXPECT_TRUE(Call(t, "restoreRobotScene").AsBool());
    size_t count = 0;
    const std::string msg = "(TrainServer) RestoreRobotScene: unknown robot part!\n";
    for (size_t at = t.Log().find(msg); at != std::string::npos; at = t.Log().find(msg, at + 1)) ++count;
    EXPECT_EQ(count, 23u);
    EXPECT_EQ(bodies[0]->GetPosition(), before);

    t.Step(10);
    EXPECT_TRUE(Call(t, "saveRobotScene").AsBool());
    std::vector<salt::Matrix> saved;
    for (const auto& b : bodies) saved.push_back(b->GetWorldTransform());

    // disturb: turn the head, throw the robot up and sideways
    boost::dynamic_pointer_cast<oxygen::HingeJoint>(t.Core()->Get("/usr/scene/AgentAspect1/spacenao/neck/hj1"))
        ->SetAngularMotorVelocity(3.0f);
    for (const auto& b : bodies) b->SetVelocity(salt::Vector3f(1, 0, 2));
    t.Step(15);
    // Checks that the disturbance really moved the first body by more than 5 cm, so the restore
    // check below cannot pass just because nothing moved.
    EXPECT_GT((bodies[0]->GetPosition() - saved[0].Pos()).Length(), 0.05f);

    EXPECT_TRUE(Call(t, "restoreRobotScene").AsBool());
    for (size_t i = 0; i < bodies.size(); ++i)
    {
        const salt::Matrix now = bodies[i]->GetWorldTransform();
        // All 16 entries of each world transform must match the saved ones within 1e-6, and both
        // velocities must be zero.
        for (int k = 0; k < 16; ++k) EXPECT_NEAR(now.m[k], saved[i].m[k], 1e-6f) << i;
        EXPECT_EQ(bodies[i]->GetVelocity(), salt::Vector3f(0, 0, 0));
        EXPECT_EQ(bodies[i]->GetAngularVelocity(), salt::Vector3f(0, 0, 0));
    }
}

TEST(TrainServer, SceneOperationsWithoutARobot)
{
    OxygenTestApp t(false);
    t.Capture(zeitgeist::LogServer::eError);
    EXPECT_FALSE(Call(t, "saveRobotScene").AsBool());
    EXPECT_FALSE(Call(t, "restoreRobotScene").AsBool());
    // With no agent aspect, save and restore both fail at the parent lookup, each logging its own
    // line.
    EXPECT_EQ(t.Log(), "(TrainServer) SaveRobotScene ERROR: can't get parent node.\n"
                       "(TrainServer) RestoreRobotScene ERROR: can't get parent node.\n");

    // a torso without bodies anywhere below the aspect
    ASSERT_TRUE(t.gcs->AgentConnect(1));
    // Creates a lone Transform named body under a connected aspect: the parent is found but no
    // Body lies below it, so save, restore and move each fail with their own message.
    t.Core()->CreateContext()->New("oxygen/Transform", "/usr/scene/AgentAspect1/spacenao/body");
    t.ClearLog();
    EXPECT_FALSE(Server(t)->SaveRobotScene());
    EXPECT_FALSE(Server(t)->RestoreRobotScene());
    EXPECT_FALSE(Server(t)->MoveAndRotateAgent(salt::Vector3f(), 0));
    EXPECT_NE(t.Log().find("(TrainServer) SaveRobotScene ERROR: agent aspect doesn't have children of type Body\n"),
              std::string::npos);
    EXPECT_NE(t.Log().find("(TrainServer) RestoreRobotScene ERROR: agent aspect doesn't have children of type Body\n"),
              std::string::npos);
    EXPECT_NE(
        t.Log().find("(TrainServer) MoveAndRotateAgent ERROR: agent aspect doesn't have children of type Body\n"),
        std::string::npos);
}

TEST(TrainServer, InitCreatesTrainingSystemsByName)
{
    OxygenTestApp t(false);
    t.Core()->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(TestTrainSystem)), "/");
    boost::shared_ptr<TrainServer> ts = Server(t);
    t.Capture();

    gTestSystemInitResult = true;
    // init creates the named class as a child of the training server, links it back to the server
    // and logs the name.
    EXPECT_TRUE(Call(t, "init", {std::string("TestTrainSystem")}).AsBool());
    boost::shared_ptr<TestTrainSystem> sys = boost::dynamic_pointer_cast<TestTrainSystem>(ts->GetTrainSystem());
    ASSERT_TRUE(sys.get() != nullptr);
    EXPECT_TRUE(sys->HasServer());
    EXPECT_EQ(sys->GetFullPath(), "/sys/server/trainserver/TestTrainSystem/");
    EXPECT_EQ(t.Log(), "(TrainServer) Init TestTrainSystem\n");

    t.ClearLog();
    // An empty name still returns true but leaves no training system.
    EXPECT_TRUE(Call(t, "init", {std::string()}).AsBool());
    EXPECT_TRUE(ts->GetTrainSystem().get() == nullptr);
    EXPECT_EQ(t.Log(), "(TrainServer) Init \n");

    t.ClearLog();
    // A class that is not a training system: the script call still returns true, an error is
    // logged and no child node is left behind.
    EXPECT_TRUE(Call(t, "init", {std::string("RubySceneImporter")}).AsBool());
    EXPECT_TRUE(ts->GetTrainSystem().get() == nullptr);
    EXPECT_EQ(t.Log(), "(TrainServer) Init RubySceneImporter\n(TrainServer) ERROR: unable to create RubySceneImporter\n");
    EXPECT_TRUE(t.Core()->Get("/sys/server/trainserver/RubySceneImporter").get() == nullptr);

    t.ClearLog();
    // When the system's Init fails, TrainServer::Init returns false; the flag is then reset for
    // later tests.
    gTestSystemInitResult = false;
    EXPECT_FALSE(ts->Init("TestTrainSystem"));
    EXPECT_NE(t.Log().find("(TrainServer) ERROR: unable to initialize TestTrainSystem\n"), std::string::npos);
    gTestSystemInitResult = true;

    // init with no argument or with two arguments returns false.
    EXPECT_FALSE(Call(t, "init").AsBool());
    EXPECT_FALSE(Call(t, "init", {std::string("a"), std::string("b")}).AsBool());
}

TEST(TrainServer, LinkingWithoutItsNeighbours)
{
    OxygenTestApp t(false);
    t.Capture(zeitgeist::LogServer::eError);
    t.Core()->RegisterClassObject(boost::shared_ptr<zeitgeist::Class>(new CLASS(TestTrainSystem)), "/");

    // a training system with no training server to find
    boost::shared_ptr<zeitgeist::Leaf> ts = t.Core()->Get("/sys/server/trainserver");
    // With the server unlinked, the new TrainSystem's lookup of it fails, and this is logged when
    // the object is created.
    ts->Unlink();
    EXPECT_TRUE(t.Core()->CreateContext()->New("TestTrainSystem", "/sys/lone").get() != nullptr);
    EXPECT_EQ(t.Log(), "(TrainSystem) ERROR: TrainServer get failed\n");

    // a training server with no simulation server
    t.ClearLog();
    boost::shared_ptr<zeitgeist::Leaf> sim = t.Core()->Get("/sys/server/simulation");
    // Without the simulation server, a new TrainServer logs the error, still reports active id 1
    // and finds no parts.
    sim->Unlink();
    boost::shared_ptr<TrainServer> other =
        boost::dynamic_pointer_cast<TrainServer>(t.Core()->CreateContext()->New("orvex/TrainServer", "/sys/ts2"));
    ASSERT_TRUE(other.get() != nullptr);
    EXPECT_EQ(t.Log(), "(TrainServer) ERROR: SimulationServer not found\n");
    EXPECT_EQ(other->GetActiveId(), "1");
    EXPECT_EQ(other->GetRobotPart(PART_HEAD).get(), nullptr);
    // Puts the simulation server back under its path before t is torn down.
    t.Core()->Install(sim, "/sys/server/simulation");
}
