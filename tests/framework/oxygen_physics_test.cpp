// The in-process physics: the robot stands, the ball falls and rolls, and
// the run loop steps the world once per cycle.
#include "oxygen_testapp.h"
#include "framework/oxygen/body.h"
#include "framework/oxygen/joint.h"
#include "framework/oxygen/transform.h"

#include <gtest/gtest.h>

namespace
{
boost::shared_ptr<oxygen::Body> BodyAt(OxygenTestApp& t, const std::string& path)
{
    return boost::dynamic_pointer_cast<oxygen::Body>(t.Core()->Get(path));
}
} // namespace

TEST(Physics, RobotStandsStillOnItsFeet)
{
    OxygenTestApp t;
    ASSERT_TRUE(t.imported);
    boost::shared_ptr<oxygen::Body> torso = BodyAt(t, "/usr/scene/AgentAspect1/spacenao/body/physics");
    ASSERT_TRUE(torso.get() != nullptr);
    t.Step(100); // 2 s
    const salt::Vector3f p = torso->GetPosition();
    EXPECT_NEAR(p.x(), 0.0f, 0.005f);
    EXPECT_NEAR(p.y(), -1.0f, 0.005f);
    EXPECT_NEAR(p.z(), 0.385f, 0.005f);
    EXPECT_GT(torso->GetRotation()(2, 2), 0.999f); // upright
    EXPECT_LT(torso->GetVelocity().Length(), 0.01f);
    boost::shared_ptr<oxygen::HingeJoint> knee = boost::dynamic_pointer_cast<oxygen::HingeJoint>(
        t.Core()->Get("/usr/scene/AgentAspect1/spacenao/lshank/llj4"));
    ASSERT_TRUE(knee.get() != nullptr);
    EXPECT_NEAR(knee->GetAngle(), 0.0f, 1.0f);
}

TEST(Physics, MotorTurnsAJointUntilItsStop)
{
    OxygenTestApp t;
    ASSERT_TRUE(t.imported);
    boost::shared_ptr<oxygen::HingeJoint> neck = boost::dynamic_pointer_cast<oxygen::HingeJoint>(
        t.Core()->Get("/usr/scene/AgentAspect1/spacenao/neck/hj1"));
    ASSERT_TRUE(neck.get() != nullptr);
    neck->SetAngularMotorVelocity(100.0f); // clamped to 6.1395 rad/s
    EXPECT_NEAR(neck->GetAngularMotorVelocity(), 6.1395f, 1e-4f);
    t.Step(5);
    // positive turns the head to the robot's left: about +z
    EXPECT_GT(neck->GetAngle(), 20.0f);
    t.Step(50);
    EXPECT_NEAR(neck->GetAngle(), 120.0f, 3.0f);
}

TEST(Physics, BallFallsAndComesToRestOnTheGround)
{
    OxygenTestApp t(false);
    boost::shared_ptr<oxygen::Body> ball = BodyAt(t, "/usr/scene/Ball/physics");
    ASSERT_TRUE(ball.get() != nullptr);
    EXPECT_NEAR(ball->GetMass(), 0.026f, 1e-6f);
    ball->SetPosition(salt::Vector3f(2, 0, 1.0f));
    t.Step(10); // 0.2 s of free fall: 1 - g t^2 / 2 = 0.8038
    EXPECT_NEAR(ball->GetPosition().z(), 0.8038f, 0.02f);
    t.Step(150);
    EXPECT_NEAR(ball->GetPosition().z(), 0.042f, 0.003f);
}

TEST(Physics, RunLoopStepsTheWorldOncePerCycle)
{
    OxygenTestApp t(false);
    boost::shared_ptr<oxygen::Body> ball = BodyAt(t, "/usr/scene/Ball/physics");
    ASSERT_TRUE(ball.get() != nullptr);
    ball->SetPosition(salt::Vector3f(0, 0, 5.0f));
    boost::shared_ptr<oxygen::SimulationServer> sim = t.app->GetSimulationServer();
    // without the agent's driver, which would end the run at its first failed read
    if (boost::shared_ptr<zeitgeist::Leaf> driver = sim->GetChild("traincontrol1")) driver->Unlink();
    sim->SetSimStep(0.02f);
    sim->SetMaxCycles(10);
    sim->Run();
    // 10 steps of 0.02 s with ODE's explicit velocity update: z drops by
    // g h^2 (1 + 2 + ... + 10) = 9.81 * 0.0004 * 55 = 0.21582
    EXPECT_NEAR(ball->GetPosition().z(), 5.0f - 0.21582f, 1e-3f);
}
