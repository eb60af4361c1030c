// Body kinematics and the vision transform, with anchors measured on the
// in-process robot.
#include "tests/agent/worldmodel_testenv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const double kPi = 3.141592653589793;

void ExpectNear(const salt::Vector3f& got, double x, double y, double z, double tol, const std::string& what)
{
    EXPECT_NEAR(got.x(), x, tol) << what;
    EXPECT_NEAR(got.y(), y, tol) << what;
    EXPECT_NEAR(got.z(), z, tol) << what;
}

struct PartCase
{
    RobotPart part;
    double x, y, z;
};

// Part centres relative to the torso in the robot's initial pose, as in the
// robot model; the elbows are measured on the upper-arm body and joint, so
// they come out at the upper arm.
const PartCase kZeroPose[] = {
    {PART_NECK, 0, 0, 0.09},           {PART_HEAD, 0, 0, 0.155},
    {PART_RSHOULDER, 0.098, 0, 0.075}, {PART_RUPPERARM, 0.108, 0.02, 0.075}, {PART_RELBOW, 0.108, 0.02, 0.075},
    {PART_RLOWERARM, 0.098, 0.14, 0.084}, {PART_LSHOULDER, -0.098, 0, 0.075}, {PART_LUPPERARM, -0.108, 0.02, 0.075},
    {PART_LELBOW, -0.108, 0.02, 0.075}, {PART_LLOWERARM, -0.098, 0.14, 0.084}, {PART_RHIP_1, 0.055, -0.01, -0.115},
    {PART_RHIP_2, 0.055, -0.01, -0.115}, {PART_RTHIGH, 0.055, 0, -0.155}, {PART_RSHANK, 0.055, 0.005, -0.28},
    {PART_RANKLE, 0.055, -0.005, -0.335}, {PART_RFOOT, 0.055, 0.025, -0.375}, {PART_LHIP_1, -0.055, -0.01, -0.115},
    {PART_LHIP_2, -0.055, -0.01, -0.115}, {PART_LTHIGH, -0.055, 0, -0.155}, {PART_LSHANK, -0.055, 0.005, -0.28},
    {PART_LANKLE, -0.055, -0.005, -0.335}, {PART_LFOOT, -0.055, 0.025, -0.375},
};

TEST(BodyKinematics, ZeroAnglesPlaceEveryPartAtItsModelOffset)
{
    boost::shared_ptr<WorldModel> wm = NewWorldModel();
    ASSERT_TRUE(wm.get() != nullptr);
    // A torso standing at (1, 2, 0.4), turned by 90 degrees about z.
    salt::Matrix torso = salt::Matrix::RotationZ(static_cast<float>(kPi / 2));
    torso.SetPos(salt::Vector3f(1, 2, 0.4f));
    wm->mRobotPartMatrixMap[PART_BODY] = torso;
    wm->UpdateRobotMatrix();

    for (const PartCase& c : kZeroPose)
    {
        // torso x maps to world y, torso y to world -x
        ExpectNear(wm->GetRobotPartPos(c.part), 1 - c.y, 2 + c.x, 0.4 + c.z, 1e-3, "part " + std::to_string(c.part));
        const salt::Matrix m = wm->GetRobotPartMatrix(c.part);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(m(r, k), torso(r, k), 1e-6);
    }
}

TEST(BodyKinematics, BottomRightElementIsZeroFromTheHipsDown)
{
    boost::shared_ptr<WorldModel> wm = NewWorldModel();
    ASSERT_TRUE(wm.get() != nullptr);
    wm->UpdateRobotMatrix();
    const struct
    {
        RobotPart part;
        float corner;
    } cases[] = {{PART_HEAD, 1}, {PART_NECK, 1}, {PART_LLOWERARM, 1}, {PART_RELBOW, 1},
                 {PART_LHIP_1, 0}, {PART_RHIP_2, 0}, {PART_LSHANK, 0}, {PART_RFOOT, 0}};
    for (const auto& c : cases) EXPECT_EQ(wm->GetRobotPartMatrix(c.part, 3, 3), c.corner) << c.part;
}

// A bent joint turns the child about the joint's anchor.
TEST(BodyKinematics, JointAngleTurnsTheChildAboutTheAnchor)
{
    boost::shared_ptr<WorldModel> wm = NewWorldModel();
    ASSERT_TRUE(wm.get() != nullptr);
    const struct
    {
        JointID joint;
        float deg;
        RobotPart part;
        double x, y, z;
    } cases[] = {
        // knee (x axis) at (-0.055, -0.005, -0.235): shank offset (0, 0.01, -0.045) turned by 90 degrees
        {JID_LLEG_4, 90, PART_LSHANK, -0.055, -0.005 + 0.045, -0.235 + 0.01},
        // left shoulder (x axis) at (-0.098, 0, 0.075): lower arm offset (0, 0.14, 0.009) turned by -90 degrees
        {JID_LARM_1, -90, PART_LLOWERARM, -0.098, 0.009, 0.075 - 0.14},
        // right ankle pitch (x axis) at (0.055, -0.005, -0.335): foot offset (0, 0.03, -0.04) by 30 degrees
        {JID_RLEG_5, 30, PART_RFOOT, 0.055, -0.005 + 0.03 * std::cos(kPi / 6) + 0.04 * std::sin(kPi / 6),
         -0.335 + 0.03 * std::sin(kPi / 6) - 0.04 * std::cos(kPi / 6)},
    };
    for (const auto& c : cases)
    {
        wm->mHingeJointSenseMap.clear();
        wm->mHingeJointSenseMap[c.joint].angle = c.deg;
        wm->UpdateRobotMatrix();
        ExpectNear(wm->GetRobotPartPos(c.part), c.x, c.y, c.z, 1e-3, "joint " + std::to_string(c.joint));
    }
}

// The first head joint turns about z here; the camera sits at the head
// centre, 0.155 m above the torso centre.
TEST(VisionTransform, PolarReadingsBecomeTorsoPositions)
{
    boost::shared_ptr<WorldModel> wm = NewWorldModel();
    ASSERT_TRUE(wm.get() != nullptr);
    const double h = 0.155;
    const struct
    {
        double d, theta, phi, headYaw;
        double x, y, z;
    } cases[] = {
        {2, 0, 0, 0, 0, 2, h},                         // straight ahead on +y
        {2, 90, 0, 0, -2, 0, h},                       // to the left on -x
        {2, -270, 0, 0, -2, 0, h},                     // -180 after the shift stays -180
        {2, 300, 0, 0, 2 * std::cos(kPi / 6), 2 * std::sin(kPi / 6), h}, // 390 wraps to 30
        {2, 0, 30, 0, 0, 2 * std::cos(kPi / 6), h + 1},
        {2, 0, 200, 0, 0, -2 * std::cos(-160 * kPi / 180 + kPi), h + 2 * std::sin(-160 * kPi / 180)},
        {0, 45, 10, 0, 0, 0, h},                       // pure head offset
        {3, 0, 0, 90, -3, 0, h},                       // head turned left: ahead of the head is -x
        {3, -30, 0, 30, 0, 3, h},
    };
    for (const auto& c : cases)
    {
        wm->mHingeJointSenseMap[JID_HEAD_1].angle = static_cast<float>(c.headYaw);
        wm->receive_vision_info = true;
        wm->vo_loc_num[BALL] = 1;
        VisionSense& s = wm->mVisionSenseMap[BALL];
        s.distance = c.d;
        s.theta = c.theta;
        s.phi = c.phi;
        wm->CalculateVisionObjectLocalPos();
        ExpectNear(wm->mVisionSenseMap[BALL].localPos, c.x, c.y, c.z, 1e-4,
                   "theta " + std::to_string(c.theta) + " phi " + std::to_string(c.phi));
    }
}

// The second head joint pitches the head about its anchor 0.15 m above the
// torso; the camera, 0.005 m above that anchor, stays above the torso and
// what it sees turns with it.
TEST(VisionTransform, PitchedHeadKeepsTheCameraAboveTheTorso)
{
    boost::shared_ptr<WorldModel> wm = NewWorldModel();
    ASSERT_TRUE(wm.get() != nullptr);
    for (double pitch : {-45.0, -20.0, 30.0, 45.0})
    {
        const double p = pitch * kPi / 180;
        wm->mHingeJointSenseMap[JID_HEAD_1].angle = 0;
        wm->mHingeJointSenseMap[JID_HEAD_2].angle = static_cast<float>(pitch);
        wm->receive_vision_info = true;
        wm->vo_loc_num[BALL] = 1;
        VisionSense& s = wm->mVisionSenseMap[BALL];
        s.theta = 0;
        s.phi = 0;
        // the camera itself
        s.distance = 0;
        wm->CalculateVisionObjectLocalPos();
        const salt::Vector3f cam = wm->mVisionSenseMap[BALL].localPos;
        ExpectNear(cam, 0, -0.005 * std::sin(p), 0.15 + 0.005 * std::cos(p), 1e-4, "camera " + std::to_string(pitch));
        EXPECT_GT(cam.z(), 0.15);
        // 2 m straight ahead of the camera
        s.distance = 2;
        wm->CalculateVisionObjectLocalPos();
        ExpectNear(wm->mVisionSenseMap[BALL].localPos, 0, 2 * std::cos(p) - 0.005 * std::sin(p),
                   0.15 + 2 * std::sin(p) + 0.005 * std::cos(p), 1e-4, "ahead " + std::to_string(pitch));
    }
}

TEST(VisionTransform, NonFiniteOrHugeAnglesNeverHangAndKeepPositionsFinite)
{
    boost::shared_ptr<WorldModel> wm = NewWorldModel();
    ASSERT_TRUE(wm.get() != nullptr);
    const double inf = INFINITY;
    const double cases[][2] = {{NAN, 0}, {0, NAN}, {inf, 0}, {-inf, 5}, {1e300, 0}, {0, -1e300}, {1e7 + 90, 0}};
    for (const auto& c : cases)
    {
        wm->receive_vision_info = true;
        wm->vo_loc_num[BALL] = 1;
        wm->mVisionSenseMap[BALL].distance = 2;
        wm->mVisionSenseMap[BALL].theta = c[0];
        wm->mVisionSenseMap[BALL].phi = c[1];
        wm->CalculateVisionObjectLocalPos();
        const salt::Vector3f p = wm->mVisionSenseMap[BALL].localPos;
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z())) << c[0] << " " << c[1];
    }
    // far beyond the exact loop's range the angle is reduced first: 1e7 + 90 is 10 full turns short of a
    // multiple of 360 plus 90 + 40 degrees
    const double reduced = std::fmod(1e7 + 90 + 90, 360.0) * kPi / 180;
    ExpectNear(wm->mVisionSenseMap[BALL].localPos, 2 * std::cos(reduced), 2 * std::sin(reduced), 0.155, 1e-3, "huge");
}

TEST(InitialPoses, AngleIsWrappedBeforeTheTurn)
{
    boost::shared_ptr<WorldModel> wm = NewWorldModel(false);
    ASSERT_TRUE(wm.get() != nullptr);
    const struct
    {
        float angle;
        double expect;
    } cases[] = {{0, 0}, {90, 90}, {540, 180}, {-540, -180}, {3e9f, std::fmod(3e9, 360.0)}, {NAN, 0}, {INFINITY, 0}};
    for (const auto& c : cases)
    {
        wm->SetupRobotPartMatrixMap(c.angle);
        ASSERT_EQ(wm->mRobotPartMatrixMap.size(), 23u);
        const double a = c.expect * kPi / 180;
        for (int part = PART_HEAD; part <= PART_RFOOT; ++part)
        {
            const salt::Matrix m = wm->GetRobotPartMatrix(RobotPart(part));
            EXPECT_NEAR(m(0, 0), std::cos(a), 1e-5) << c.angle;
            EXPECT_NEAR(m(1, 0), std::sin(a), 1e-5) << c.angle;
            EXPECT_EQ(m.Pos(), salt::Vector3f(0, 0, 0));
        }
    }
}

TEST(UnseenObjects, EstimatesFollowLandmarksStepsOrTheHeadEntry)
{
    boost::shared_ptr<WorldModel> wm = NewWorldModel(false);
    ASSERT_TRUE(wm.get() != nullptr);
    wm->Rotation2D = salt::Vector2f(1, 0); // world x is torso -y... turned by 90 degrees
    wm->mVisionSenseMap[BALL].realPos = salt::Vector3f(3, 1, 0.2f);
    wm->mVisionSenseMap[BALL].localPos = salt::Vector3f(5, 5, 0.3f);

    // Two landmarks seen: the reference flag is F1L, torso position (0, 0).
    wm->vo_loc_num[FLAG_1_L] = wm->vo_loc_num[GOAL_1_L] = 1;
    wm->mVisionSenseMap[FLAG_1_L].localPos = salt::Vector3f(0, 0, 0);
    wm->TryToGetUnvisiableObjectLocalPos();
    // world (3 + 10.5, 1 - 7) turned: (c x - s y, s x + c y) with s = 1, c = 0
    ExpectNear(wm->mVisionSenseMap[BALL].localPos, 6, 13.5, 0, 1e-4, "two landmarks");

    // One landmark, no new step: unchanged.
    wm->vo_loc_num[GOAL_1_L] = 0;
    wm->TryToGetUnvisiableObjectLocalPos();
    ExpectNear(wm->mVisionSenseMap[BALL].localPos, 6, 13.5, 0, 1e-4, "one landmark");

    // A new step of (1, 2) turning 90 degrees: (5, 11.5) turned counter-clockwise.
    wm->GetMyLastStepSize(salt::Vector3f(1, 2, 90));
    wm->TryToGetUnvisiableObjectLocalPos();
    ExpectNear(wm->mVisionSenseMap[BALL].localPos, -11.5, 5, 0, 1e-3, "dead reckoning");

    // A player of whom one foot is seen: every part copies the foot entry.
    wm->vo_loc_num[OPPONENT_2_LF] = 1;
    wm->mVisionSenseMap[OPPONENT_2_LF].localPos = salt::Vector3f(0.5f, 4, 0.1f);
    wm->mVisionSenseMap[OPPONENT_2_LF].distance = 4.1;
    wm->TryToGetUnvisiableObjectLocalPos();
    for (int vo = OPPONENT_2_HEAD; vo <= OPPONENT_2_RF; ++vo)
    {
        EXPECT_EQ(wm->mVisionSenseMap[VisionObject(vo)].localPos, salt::Vector3f(0.5f, 4, 0.1f));
        EXPECT_DOUBLE_EQ(wm->mVisionSenseMap[VisionObject(vo)].distance, 4.1);
    }
    // Nothing seen of team-mate 3: its head's world position, z 0, for every part.
    wm->mVisionSenseMap[TEAMMATE_3_HEAD].realPos = salt::Vector3f(-10.5f, 8, 0.5f);
    wm->TryToGetUnvisiableObjectLocalPos();
    for (int vo = TEAMMATE_3_HEAD; vo <= TEAMMATE_3_RF; ++vo)
        ExpectNear(wm->mVisionSenseMap[VisionObject(vo)].localPos, -1, 0, 0, 1e-4, "team-mate 3");
}

TEST(JointMeasurement, MissingTrainingServerOrJointStopsTheAgent)
{
    EXPECT_EXIT(
        {
            boost::shared_ptr<zeitgeist::Core> core(new zeitgeist::Core());
            core->Construct(ORVEX_DATA_DIR);
            WorldModel wm;
            wm.SetupJointAnchorMap();
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "'ts'.*agent/worldmodelsetup");
    EXPECT_EXIT(
        {
            OxygenTestApp app(false);
            boost::shared_ptr<WorldModel> wm =
                boost::dynamic_pointer_cast<WorldModel>(app.Core()->Get("/sys/server/orvex1/worldmodel"));
            if (wm.get() != nullptr) wm->SetupJointAnchorMap();
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "'hj'.*agent/worldmodelsetup");
}
} // namespace
