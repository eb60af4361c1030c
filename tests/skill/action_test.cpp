/*
 * Tests the Action skill base. It covers the joint command text written each cycle, the
 * joint-angle query and its script function, the velocity law toward a target angle, and fall
 * detection. It also covers the rotation of field vectors into the robot frame and the head
 * control in TurnNeck. BareSkill has an empty Execute, so only base-class work shows. NeckRig
 * pairs a BareSkill with a fresh WorldModel whose vision objects all start unseen, so each case
 * states exactly what is visible.
 */
#include "agent/worldmodel.h"
#include "skill/action.h"

#include <gtest/gtest.h>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// A skill whose cycle writes nothing: the base behaviour alone.
class BareSkill : public Action
{
public:
    void Execute() override {}
    // Clears mIsDone and ignores the argument.
    void SetParam(boost::any) override { mIsDone = false; }
};

// The 22 commands with the given texts for the value of every joint.
std::string Commands(const std::string& legs12, const std::string& arms8, const std::string& he2,
                     const std::string& he1)
{
    // Legs first, then arms, then he2 before he1: the fixed order EndCycle writes in.
    return legs12 + arms8 + "(he2 " + he2 + ")(he1 " + he1 + ")";
}

const std::string kZeroLegs = "(lle1 0)(rle1 0)(lle2 0)(rle2 0)(lle3 0)(rle3 0)(lle4 0)(rle4 0)(lle5 0)(rle5 0)"
                              "(lle6 0)(rle6 0)";
const std::string kZeroArms = "(lae1 0)(rae1 0)(lae2 0)(rae2 0)(lae3 0)(rae3 0)(lae4 0)(rae4 0)";
} // namespace

TEST(JointCommands, NumberFormatting)
{
    struct Case
    {
        float v;
        const char* plain;
        const char* headYaw;  // the same value in the negated he1 command
    } cases[] = {
        {1.5f, "1.5", "-1.5"},
        {0.12345f, "0.123", "-0.123"},
        {-0.12345f, "-0.123", "0.123"},
        {0.0004f, "0", "-0"},
        {-0.0004f, "0", "-0"},
        {0.0009f, "0", "-0"},
        {31.41592f, "31.415", "-31.415"},
        {1234.5678f, "1234.57", "-1234.57"},
        {2.5f, "2.5", "-2.5"},
        {0.0f, "0", "-0"},
        // values that do not fit the millis integer are written as 0
        {kNaN, "0", "-0"},
        {kInf, "0", "-0"},
        {-kInf, "0", "-0"},
        {3e6f, "0", "-0"},
        {-3e6f, "0", "-0"},
        {2e6f, "2e+06", "-2e+06"},
    };
    // Values are cut toward zero to whole thousandths, not rounded: 0.0009 gives 0 and 31.41592
    // gives 31.415. They are then printed with six significant digits, so 1234.567 shows as
    // 1234.57 and 2000000 as 2e+06. The thousandths must fit an int. 2e6 becomes 2e9, which fits,
    // while 3e6 becomes 3e9, above the int maximum of about 2.147e9, so it is written as 0.
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.plain, FormatJointValue(c.v)) << c.v;
        EXPECT_EQ(c.headYaw, FormatJointValue(c.v, true)) << c.v;
    }
}

TEST(JointCommands, FixedOrderAndMirror)
{
    BareSkill s;
    // With every velocity at zero, each joint writes 0, and he1 writes -0 from its negation.
    EXPECT_EQ(Commands(kZeroLegs, kZeroArms, "0", "-0"), s.EndCycle());

    // Each joint gets id/10, so the text reveals the id order. Id 1 is written as he2 and id 2 as
    // he1 negated. Ids 3 to 10 are the arms and 11 to 22 the legs, yet the legs are written first.
    for (int id = 1; id <= JOINT_NUM; ++id) s.mJVel[id] = id / 10.0f;
    EXPECT_EQ("(lle1 1.1)(rle1 1.2)(lle2 1.3)(rle2 1.4)(lle3 1.5)(rle3 1.6)(lle4 1.7)(rle4 1.8)(lle5 1.9)(rle5 2)"
              "(lle6 2.1)(rle6 2.2)(lae1 0.3)(rae1 0.4)(lae2 0.5)(rae2 0.6)(lae3 0.7)(rae3 0.8)(lae4 0.9)(rae4 1)"
              "(he2 0.1)(he1 -0.2)",
              s.EndCycle());

    // A mirrored skill's right-leg velocity goes to the left leg; arms and head stay.
    BareSkill m;
    m.mUseMirror = true;
    // Mirroring swaps only the left and right legs and keeps their signs: RLEG_3 goes to lle3 and
    // LLEG_6 to rle6. RARM_1 stays on rae1, and HEAD_1 gets only the usual he1 negation, 2.5
    // becoming -2.5.
    m.mJVel[JID_RLEG_3] = 1.5f;
    m.mJVel[JID_LLEG_6] = -0.25f;
    m.mJVel[JID_RARM_1] = 0.5f;
    m.mJVel[JID_HEAD_1] = 2.5f;
    EXPECT_EQ(Commands("(lle1 0)(rle1 0)(lle2 0)(rle2 0)(lle3 1.5)(rle3 0)(lle4 0)(rle4 0)(lle5 0)(rle5 0)"
                       "(lle6 0)(rle6 -0.25)",
                       "(lae1 0)(rae1 0.5)(lae2 0)(rae2 0)(lae3 0)(rae3 0)(lae4 0)(rae4 0)", "0", "-2.5"),
              m.EndCycle());
}

TEST(JointCommands, StartCycleReadsAnglesClearsVelocitiesAndMirrorsLegs)
{
    boost::shared_ptr<WorldModel> wm(new WorldModel);
    wm->mSimTime = 12.34f;
    wm->mHingeJointSenseMap[JID_LLEG_3].angle = 30;
    wm->mHingeJointSenseMap[JID_RLEG_3].angle = -20;
    // The two leg-3 angles differ so that a swap is visible. The head angle checks that it is
    // neither swapped nor negated.
    wm->mHingeJointSenseMap[JID_HEAD_1].angle = 45;
    for (bool mirror : {false, true})
    {
        BareSkill s;
        s.mWM = wm;
        s.mUseMirror = mirror;
        // Velocities start at 7 so that StartCycle clearing them to 0 can be seen.
        for (float& v : s.mJVel) v = 7;
        s.StartCycle();
        EXPECT_FLOAT_EQ(12.34f, s.mSimTime);
        for (int id = 1; id <= JOINT_NUM; ++id) EXPECT_EQ(0, s.mJVel[id]) << id;
        // Under mirror the sensed left and right leg angles trade places with their signs kept: 30
        // and -20 become -20 and 30.
        EXPECT_EQ(mirror ? -20 : 30, s.GetJointAngle(JID_LLEG_3));
        EXPECT_EQ(mirror ? 30 : -20, s.GetJointAngle(JID_RLEG_3));
        EXPECT_EQ(45, s.GetJointAngle(JID_HEAD_1));  // never swapped, never negated
        EXPECT_EQ(0, s.GetJointAngle(JID_LLEG_1));    // a joint never read
    }
}

TEST(Action, JointAngleQueryAndScriptFunction)
{
    BareSkill s;
    s.mJAngle[JID_HEAD_2] = -12.5f;
    s.mJAngle[JID_RLEG_6] = 3.25f;
    // Ids outside 1..22 return -1000; 0 and 23 are the values just outside that range.
    EXPECT_EQ(-1000, s.GetJointAngle(static_cast<JointID>(0)));
    EXPECT_EQ(-1000, s.GetJointAngle(static_cast<JointID>(23)));
    EXPECT_EQ(3.25f, s.GetJointAngle(JID_RLEG_6));

    CLASS(Action) cls;
    zeitgeist::Class::TCmdProc fn = cls.GetCmdProc("getCurrentJointAngle");
    ASSERT_NE(nullptr, fn);
    // The script function takes exactly one id, given as an int or as numeric text. No argument,
    // two arguments, non-numeric text or an out-of-range id all yield -1000. The result is a float
    // in every case.
    struct Case
    {
        std::vector<boost::any> args;
        float result;
    } cases[] = {
        {{1}, -12.5f},
        {{22}, 3.25f},
        {{std::string("22")}, 3.25f},
        {{0}, -1000},
        {{23}, -1000},
        {{-1}, -1000},
        {{}, -1000},
        {{1, 22}, -1000},
        {{std::string("head")}, -1000},
    };
    for (const Case& c : cases)
    {
        zeitgeist::ParameterList in;
        for (const boost::any& a : c.args) in.AddValue(a);
        zeitgeist::GCValue r = fn(&s, in);
        ASSERT_EQ(zeitgeist::GCValue::eFloat, r.GetType());
        EXPECT_EQ(c.result, r.AsFloat()) << c.args.size();
    }
}

TEST(Action, VelocityLaw)
{
    // The velocity for one degree of difference is π/180 × 10. The difference is wrapped into
    // -180..180 with both ends kept, as the -180 and 180 cases show, and limited to ±maxVel. For
    // example, 0 → 30 gives 30 × π/18 ≈ 5.236, and 0 → 190 wraps to -170, is capped at -100, and
    // gives about -17.453.
    const float kDegToVel = static_cast<float>(3.14159265358979323846 / 180) * 10;
    struct Case
    {
        float cur, target, maxVel, expected;
    } cases[] = {
        {0, 190, 100, -17.453293f},   // wraps to -170, limited to -100
        {170, -170, 100, 3.4906583f}, // -340 wraps to 20
        {10, 10, 5, 0},
        {3, 50, 0, 0},
        {0, 30, 100, 30 * kDegToVel},
        {0, -180, 100, -100 * kDegToVel},
        {-90, 90, 200, 180 * kDegToVel},  // exactly 180 stays 180
        {0, 5, 2.5f, 2.5f * kDegToVel},
        {1e30f, 0, 100, 0},  // huge angles are reduced without looping: result is bounded
    };
    for (const Case& c : cases)
    {
        float v = CalculateVelFn(c.cur, c.target, c.maxVel);
        // For a current angle of 1e30, only the bound on the result is checked, with a small
        // margin for rounding.
        if (c.cur == 1e30f)
        {
            EXPECT_TRUE(!(std::fabs(v) > 100 * kDegToVel * 1.0001f)) << v;
            continue;
        }
        EXPECT_NEAR(c.expected, v, 2e-5f) << c.cur << " -> " << c.target << " max " << c.maxVel;
    }

    std::ostringstream err;
    // cerr is captured to read the message for a negative maxVel. It is restored straight after
    // the call, so later failure output still reaches the console.
    std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
    float v = CalculateVelFn(0, 1, -1);
    std::cerr.rdbuf(old);
    EXPECT_EQ(0, v);
    EXPECT_EQ("(CalculateVel) maxVel < 0 \n", err.str());
}

TEST(Action, FallTestOrder)
{
    struct Case
    {
        float rx, ry;
        eFallDir dir;
    } cases[] = {
        {0, kNaN, MISTAKE},    {-15, kNaN, MISTAKE}, {-15, 20, FALL_FRONT}, {-11, -11, FALL_FRONT},
        {11, -11, FALL_LEFT},  {11, 11, FALL_RIGHT}, {0, -10.5f, FALL_LEFT}, {0, 10.5f, FALL_RIGHT},
        {11, 0, FALL_BACK},    {5, -10, NO_FALL},    {10, 10, NO_FALL},     {-10, -10, NO_FALL},
        {0, 0, NO_FALL},       {kNaN, 0, NO_FALL},
    };
    // The cases fix the order of the checks. A NaN ry gives MISTAKE first. Then rx below -10 means
    // front, ry below -10 left, ry above 10 right, and only after those does rx above 10 mean
    // back. The bounds are strict, so ±10 is no fall, and a NaN rx fails every comparison and
    // gives NO_FALL.
    for (const Case& c : cases) EXPECT_EQ(c.dir, IsFalling(c.rx, c.ry)) << c.rx << ", " << c.ry;
}

TEST(Action, RobotRelativeVector)
{
    struct Case
    {
        salt::Vector2f v;
        float body;
        salt::Vector2f expected;
    } cases[] = {
        {{1, 0}, 90, {0, 1}},     // facing +y: x lies across, along torso x
        {{0, 1}, 90, {1, 0}},     // facing +y: y lies ahead
        {{1, 0}, 0, {1, 0}},
        {{0, 1}, 0, {0, -1}},
        {{1, 1}, 45, {1.4142135f, 0}},
        {{2, 0}, 180, {-2, 0}},
    };
    // The cases match rotating v by -body degrees and then negating y. At body 90, (1,0) rotates
    // to (0,-1) and then becomes (0,1).
    for (const Case& c : cases)
    {
        salt::Vector2f r = CalculateLocalVecFn(c.v, c.body);
        EXPECT_NEAR(c.expected.x(), r.x(), 1e-5f) << c.body;
        EXPECT_NEAR(c.expected.y(), r.y(), 1e-5f) << c.body;
    }

    boost::shared_ptr<WorldModel> wm(new WorldModel);
    BareSkill s;
    s.mWM = wm;
    // a body yaw about z of 0 means facing +y (rotation 90)
    wm->mRobotPartMatrixMap[PART_BODY] = salt::Matrix::GetIdentity();
    // With the identity body matrix the skill uses body 90, so (0,3) maps to (3,0), like the
    // second table case.
    salt::Vector2f r = s.CalculateLocalVec(salt::Vector2f(0, 3));
    EXPECT_NEAR(3, r.x(), 1e-5f);
    EXPECT_NEAR(0, r.y(), 1e-5f);
}

namespace
{
struct NeckRig
{
    NeckRig() : wm(new WorldModel)
    {
        s.mWM = wm;
        // Zeroing every entry marks every vision object as unseen, until See or Landmarks sets
        // one.
        for (int& v : wm->vo_loc_num) v = 0;
    }
    void See(VisionObject vo, double theta, double phi)
    {
        wm->vo_loc_num[vo] = 1;
        wm->mVisionSenseMap[vo].theta = theta;
        wm->mVisionSenseMap[vo].phi = phi;
    }
    void Landmarks(int n)
    {
        // Entries from FLAG_1_L to GOAL_2_R whose index is below n are marked seen, and the rest
        // unseen.
        for (int i = FLAG_1_L; i <= GOAL_2_R; ++i) wm->vo_loc_num[i] = i < n ? 1 : 0;
    }
    boost::shared_ptr<WorldModel> wm;
    BareSkill s;
};
const float kV = static_cast<float>(3.14159265358979323846 / 180) * 10;  // velocity of one degree
} // namespace

TEST(HeadControl, ModeChoice)
{
    struct Case
    {
        const char* name;
        int landmarks;
        bool ballSeen;
        double theta, phi;
        bool flagOnly;
        float headPitchAngle;
        float yawVel, pitchVel;
    } cases[] = {
        {"track, centred", 3, true, 0.5, 0, false, 0, 0, 0},
        {"track", 3, true, 30, 5, false, 0, -30 * kV, 5 * kV},
        {"track, wrapped theta", 3, true, 350, 5, false, 0, 10 * kV, 5 * kV},
        {"track, phi in dead band", 3, true, 30, -10.5, false, 0, -30 * kV, 0},
        {"track, head already low", 3, true, 30, 5, false, -25, -30 * kV, 0},
        {"hold on landmarks", 3, false, 0, 0, true, 0, 0, 0},
        {"flag-only with few landmarks scans", 2, true, 30, 5, true, 0, -100 * kV, -24 * kV},
        {"ball not seen scans", 3, false, 0, 0, false, 0, -100 * kV, -24 * kV},
        {"one landmark: history all zero, scans although seen", 1, true, 30, 5, false, 0, -100 * kV, -24 * kV},
    };
    // While tracking, the yaw velocity is minus the ball's theta, wrapped so that 350 counts as
    // -10. The pitch velocity follows phi, except when phi lies in the dead band or the head pitch
    // is already at -25. Every scan case starts with a yaw of -100 and a pitch of -24 degree
    // units.
    for (const Case& c : cases)
    {
        NeckRig r;
        r.Landmarks(c.landmarks);
        if (c.ballSeen) r.See(BALL, c.theta, c.phi);
        r.s.mJAngle[JID_HEAD_2] = c.headPitchAngle;
        r.s.TurnNeck(c.flagOnly, BALL);
        EXPECT_NEAR(c.yawVel, r.s.mJVel[JID_HEAD_1], 1e-4f) << c.name;
        EXPECT_NEAR(c.pitchVel, r.s.mJVel[JID_HEAD_2], 1e-4f) << c.name;
    }
}

TEST(HeadControl, ScanReversalsMakeTheObjectUnfindable)
{
    NeckRig r;
    r.Landmarks(0);
    struct Step
    {
        float yaw;      // sensed head yaw
        float vel;      // expected yaw velocity
        bool findable;  // mBallFind afterwards
    } steps[] = {
        {0, -100 * kV, true},    // first scan step turns to -120
        {-60, -60 * kV, true},
        {125, 100 * kV, true},   // beyond 119: back toward -120 across the rear, a reversal
        {-125, -100 * kV, false},  // second reversal
    };
    float t = 0;
    for (const Step& st : steps)
    {
        // Each step's time is set before the call, advancing 0.02 s per step.
        r.s.mSimTime = t;
        t += 0.02f;
        r.s.mJAngle[JID_HEAD_1] = st.yaw;
        r.s.TurnNeck(false, BALL);
        EXPECT_NEAR(st.vel, r.s.mJVel[JID_HEAD_1], 1e-4f) << st.yaw;
        EXPECT_EQ(st.findable, r.s.mBallFind) << st.yaw;
    }
    // Both reversals are counted. Seeing the ball again resets the counter and marks the ball
    // findable.
    EXPECT_EQ(2, r.s.mFindCounter);
    r.See(BALL, 0, 0);
    r.s.TurnNeck(false, BALL);
    EXPECT_TRUE(r.s.mBallFind);
    EXPECT_EQ(0, r.s.mFindCounter);
}

TEST(HeadControl, OneLandmarkSamplePerTenthAndAtMostTen)
{
    NeckRig r;
    r.Landmarks(4);
    const float times[] = {0.0f, 0.02f, 0.04f, 0.1f, 0.12f, 0.2f};  // tenths 0 0 0 1 1 2
    for (float t : times)
    {
        r.s.mSimTime = t;
        r.s.TurnNeck(false, BALL);
    }
    // One sample is stored per new tenth of a second, so the six calls over tenths 0, 0, 0, 1, 1,
    // 2 store three.
    EXPECT_EQ((std::vector<int>{3, 3, 3}), r.s.flagsee);
    for (int i = 0; i < 30; ++i)
    {
        r.s.mSimTime = 0.3f + 0.1f * i;
        r.Landmarks(i % 5);
        r.s.TurnNeck(false, BALL);
    }
    // Thirty more tenths push past the cap, and the history keeps at most ten entries.
    EXPECT_EQ(10u, r.s.flagsee.size());
}
