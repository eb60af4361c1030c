// The imported robot against the league robot's published geometry.
#include "oxygen_testapp.h"
#include "framework/oxygen/body.h"
#include "framework/oxygen/joint.h"
#include "framework/oxygen/transform.h"
#include "train/trainserver.h"

#include <gtest/gtest.h>

namespace
{
// One millimetre, the tolerance for positions and anchors.
const float gMm = 0.001f;
// The torso centre in world coordinates. A part's world position is gTorso + centre, so the head
// is expected at (0, -1, 0.54).
const salt::Vector3f gTorso(0.0f, -1.0f, 0.385f);

struct PartRow
{
    const char* node;
    salt::Vector3f centre; // relative to the torso centre
    float mass;
    const char* joint;     // "" for the torso
    // Node name of the part the joint connects to, used to find BI_SECOND. It is "" for the torso.
    const char* parent;
    salt::Vector3f axis;
    salt::Vector3f anchor; // in the part's own frame
    // Converted to radians in the test: -120° becomes about -2.0944 rad.
    float lo, hi;          // stops, degrees
};

// Typed from the robot model tables.
const PartRow gParts[] = {
    {"body", {0, 0, 0}, 1.2171f, "", "", {0, 0, 0}, {0, 0, 0}, 0, 0},
    {"neck", {0, 0, 0.09f}, 0.05f, "hj1", "body", {0, 0, 1}, {0, 0, 0}, -120, 120},
    {"head", {0, 0, 0.155f}, 0.35f, "hj2", "neck", {1, 0, 0}, {0, 0, -0.005f}, -45, 45},
    {"rshoulder", {0.098f, 0, 0.075f}, 0.07f, "raj1", "body", {1, 0, 0}, {0, 0, 0}, -120, 120},
    {"rupperarm", {0.108f, 0.02f, 0.075f}, 0.15f, "raj2", "rshoulder", {0, 0, 1}, {-0.01f, -0.02f, 0}, -95, 1},
    {"relbow", {0.098f, 0.09f, 0.084f}, 0.035f, "raj3", "rupperarm", {0, 1, 0}, {0, 0, 0}, -120, 120},
    {"rlowerarm", {0.098f, 0.14f, 0.084f}, 0.2f, "raj4", "relbow", {0, 0, 1}, {0, -0.05f, 0}, -1, 90},
    {"lshoulder", {-0.098f, 0, 0.075f}, 0.07f, "laj1", "body", {1, 0, 0}, {0, 0, 0}, -120, 120},
    {"lupperarm", {-0.108f, 0.02f, 0.075f}, 0.15f, "laj2", "lshoulder", {0, 0, 1}, {0.01f, -0.02f, 0}, -1, 95},
    {"lelbow", {-0.098f, 0.09f, 0.084f}, 0.035f, "laj3", "lupperarm", {0, 1, 0}, {0, 0, 0}, -120, 120},
    {"llowerarm", {-0.098f, 0.14f, 0.084f}, 0.2f, "laj4", "lelbow", {0, 0, 1}, {0, -0.05f, 0}, -90, 1},
    {"rhip1", {0.055f, -0.01f, -0.115f}, 0.09f, "rlj1", "body", {-0.7071f, 0, 0.7071f}, {0, 0, 0}, -90, 1},
    {"rhip2", {0.055f, -0.01f, -0.115f}, 0.125f, "rlj2", "rhip1", {0, 1, 0}, {0, 0, 0}, -45, 25},
    {"rthigh", {0.055f, 0, -0.155f}, 0.275f, "rlj3", "rhip2", {1, 0, 0}, {0, -0.01f, 0.04f}, -25, 100},
    {"rshank", {0.055f, 0.005f, -0.28f}, 0.225f, "rlj4", "rthigh", {1, 0, 0}, {0, -0.01f, 0.045f}, -130, 1},
    {"rankle", {0.055f, -0.005f, -0.335f}, 0.125f, "rlj5", "rshank", {1, 0, 0}, {0, 0, 0}, -45, 75},
    {"rfoot", {0.055f, 0.025f, -0.375f}, 0.2f, "rlj6", "rankle", {0, 1, 0}, {0, -0.03f, 0.035f}, -25, 45},
    {"lhip1", {-0.055f, -0.01f, -0.115f}, 0.09f, "llj1", "body", {-0.7071f, 0, -0.7071f}, {0, 0, 0}, -90, 1},
    {"lhip2", {-0.055f, -0.01f, -0.115f}, 0.125f, "llj2", "lhip1", {0, 1, 0}, {0, 0, 0}, -25, 45},
    {"lthigh", {-0.055f, 0, -0.155f}, 0.275f, "llj3", "lhip2", {1, 0, 0}, {0, -0.01f, 0.04f}, -25, 100},
    {"lshank", {-0.055f, 0.005f, -0.28f}, 0.225f, "llj4", "lthigh", {1, 0, 0}, {0, -0.01f, 0.045f}, -130, 1},
    {"lankle", {-0.055f, -0.005f, -0.335f}, 0.125f, "llj5", "lshank", {1, 0, 0}, {0, 0, 0}, -45, 75},
    {"lfoot", {-0.055f, 0.025f, -0.375f}, 0.2f, "llj6", "lankle", {0, 1, 0}, {0, -0.03f, 0.035f}, -45, 25},
};

// Training-server part for each node name (the elbows have none).
const std::pair<RobotPart, const char*> gRobotParts[] = {
    {PART_HEAD, "head"},         {PART_NECK, "neck"},         {PART_BODY, "body"},
    {PART_LSHOULDER, "lshoulder"}, {PART_RSHOULDER, "rshoulder"}, {PART_LUPPERARM, "lupperarm"},
    {PART_RUPPERARM, "rupperarm"}, {PART_LELBOW, "lupperarm"},  {PART_RELBOW, "rupperarm"},
    {PART_LLOWERARM, "llowerarm"}, {PART_RLOWERARM, "rlowerarm"}, {PART_LHIP_1, "lhip1"},
    {PART_RHIP_1, "rhip1"},       {PART_LHIP_2, "lhip2"},       {PART_RHIP_2, "rhip2"},
    {PART_LTHIGH, "lthigh"},      {PART_RTHIGH, "rthigh"},      {PART_LSHANK, "lshank"},
    {PART_RSHANK, "rshank"},      {PART_LANKLE, "lankle"},      {PART_RANKLE, "rankle"},
    {PART_LFOOT, "lfoot"},        {PART_RFOOT, "rfoot"},
};

// Linear search by node name. An unknown name throws runtime_error, which fails the running test.
const PartRow& Row(const std::string& node)
{
    for (const PartRow& r : gParts)
        if (node == r.node) return r;
    throw std::runtime_error("no row " + node);
}

void ExpectNear(const salt::Vector3f& got, const salt::Vector3f& want, float tol, const std::string& what)
{
    EXPECT_NEAR(got.x(), want.x(), tol) << what;
    EXPECT_NEAR(got.y(), want.y(), tol) << what;
    EXPECT_NEAR(got.z(), want.z(), tol) << what;
}

// The robot is imported into agent 1's aspect under spacenao.
std::string PartPath(const std::string& node) { return "/usr/scene/AgentAspect1/spacenao/" + node; }
} // namespace

// One application is shared by every test in the suite. Both tests read the initial pose, so
// neither of them steps the scene.
class RobotScene : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { sApp = new OxygenTestApp(); }
    static void TearDownTestSuite()
    {
        delete sApp;
        sApp = nullptr;
    }
    static OxygenTestApp* sApp;
};
OxygenTestApp* RobotScene::sApp = nullptr;

TEST_F(RobotScene, EveryPartSitsAtItsModelPositionWithItsMass)
{
    ASSERT_TRUE(sApp->started);
    ASSERT_TRUE(sApp->imported);
    // Supplies GetRobotPartPos for the position checks below.
    boost::shared_ptr<TrainServer> ts =
        boost::dynamic_pointer_cast<TrainServer>(sApp->Core()->Get("/sys/server/trainserver"));
    ASSERT_TRUE(ts.get() != nullptr);

    float total = 0.0f;
    for (const PartRow& r : gParts)
    {
        boost::shared_ptr<oxygen::Transform> t =
            boost::dynamic_pointer_cast<oxygen::Transform>(sApp->Core()->Get(PartPath(r.node)));
        ASSERT_TRUE(t.get() != nullptr) << r.node;
        boost::shared_ptr<oxygen::Body> body = t->GetBody();
        ASSERT_TRUE(body.get() != nullptr) << r.node;
        EXPECT_NEAR(body->GetMass(), r.mass, 1e-6f) << r.node;
        total += body->GetMass();
        // unrotated initial pose
        salt::Matrix rot = body->GetRotation();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(rot(i, j), i == j ? 1.0f : 0.0f, 1e-6f) << r.node;
    }
    // The sum of gParts: torso and head 1.6171, arms 2 × 0.455, legs 2 × 1.04, giving 4.6071.
    EXPECT_NEAR(total, 4.6071f, 1e-4f);

    // The elbow parts are compared with the upper-arm rows, as gRobotParts maps them.
    for (const auto& p : gRobotParts)
        ExpectNear(ts->GetRobotPartPos(p.first), gTorso + Row(p.second).centre, gMm, p.second);
}

TEST_F(RobotScene, JointAnchorsAxesAndStopsMatchTheModel)
{
    ASSERT_TRUE(sApp->imported);
    for (const PartRow& r : gParts)
    {
        boost::shared_ptr<zeitgeist::Leaf> part = sApp->Core()->Get(PartPath(r.node));
        ASSERT_TRUE(part.get() != nullptr) << r.node;
        // The torso has no joint child, so the cast gives null there.
        boost::shared_ptr<oxygen::HingeJoint> joint =
            boost::dynamic_pointer_cast<oxygen::HingeJoint>(part->GetChildSupportingClass("Joint"));
        if (std::string(r.joint).empty())
        {
            EXPECT_TRUE(joint.get() == nullptr);
            continue;
        }
        ASSERT_TRUE(joint.get() != nullptr) << r.node;
        EXPECT_EQ(joint->GetName(), r.joint);
        ExpectNear(joint->GetAnchor(oxygen::BI_FIRST), r.anchor, gMm, std::string(r.joint) + " anchor");
        // the same point fixed to the parent, seen from the child's frame
        ExpectNear(joint->GetAnchor(oxygen::BI_SECOND), r.anchor, gMm, std::string(r.joint) + " anchor 2");
        salt::Vector3f axis = r.axis;
        // The table axis is normalised first. (-0.7071, 0, 0.7071) is already unit length within
        // 1e-4.
        ExpectNear(joint->GetAxis(), axis.Normalized(), 1e-4f, std::string(r.joint) + " axis");
        // BI_FIRST is the part's own body and BI_SECOND is its parent's body.
        EXPECT_EQ(joint->GetBody(oxygen::BI_FIRST), boost::dynamic_pointer_cast<oxygen::Transform>(part)->GetBody());
        EXPECT_EQ(joint->GetBody(oxygen::BI_SECOND),
                  boost::dynamic_pointer_cast<oxygen::Transform>(sApp->Core()->Get(PartPath(r.parent)))->GetBody());
        EXPECT_NEAR(joint->GetAngle(), 0.0f, 1e-4f) << r.joint;
        // Degrees to radians with a truncated π, hence the 1e-5 tolerance.
        EXPECT_NEAR(joint->GetParameter(dParamLoStop), r.lo * 3.14159265f / 180.0f, 1e-5f) << r.joint;
        EXPECT_NEAR(joint->GetParameter(dParamHiStop), r.hi * 3.14159265f / 180.0f, 1e-5f) << r.joint;
        // Every jointed part is expected to have a motor force limit of 10.
        EXPECT_NEAR(joint->GetParameter(dParamFMax), 10.0f, 1e-6f) << r.joint;
    }
}
