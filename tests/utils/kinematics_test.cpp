/*
 * Checks the leg kinematics model. It covers the link table and routes of a fresh Kinematics,
 * forward positions against stored values, and inverse solutions that are fed back through the
 * forward chain. Pose sets one leg's six angles on a fresh object, runs ForwardKinematics from
 * link 1, and returns the foot pose, shifted by NAO_E. Solutions are judged mainly by that round
 * trip: IK_leg's angles must reproduce the target foot, and on failure they must leave the
 * caller's array unchanged. Left-leg joints are links 2-7 and right-leg joints are links 8-13,
 * with link 1 the torso.
 */
#include "utils/kinematics.h"

#include "framework/zeitgeist/logserver.h"
#include "utils/trajectory.h"
#include "tests/support/logcapture.h"
#include <gtest/gtest.h>
#include <boost/shared_ptr.hpp>
#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

using salt::Matrix;
using salt::Vector3f;

namespace
{
void ExpectVecNear(const Vector3f& a, const Vector3f& b, float tol)
{
    EXPECT_NEAR(a.x(), b.x(), tol);
    EXPECT_NEAR(a.y(), b.y(), tol);
    EXPECT_NEAR(a.z(), b.z(), tol);
}

// Torso and foot poses of the given leg angles through the forward chain.
void Pose(const float* q, bool left, const Matrix& torso, Matrix& footOut)
{
    // A new object for each call, so no angles from an earlier pose carry over.
    boost::shared_ptr<Kinematics> k(new Kinematics);
    k->uLINK[1].R = torso;
    k->uLINK[1].p = torso.Pos();
    const int first = left ? 2 : 8;
    for (int i = 0; i < 6; ++i) k->uLINK[first + i].q = q[i];
    k->ForwardKinematics(1);
    const Kinematics::Link& foot = k->uLINK[first + 5];
    footOut = foot.R;
    // The foot link's point is offset by NAO_E in the foot frame; subtracting it gives the pose
    // that IK_leg takes as its target.
    footOut.SetPos(foot.p - foot.R.Rotate(k->NAO_E));
    // Sets the homogeneous entry to 1 so the result compares entry by entry with targets built
    // from identity matrices.
    footOut(3, 3) = 1.0f;
}

Matrix InitialTorso()
{
    Matrix t = Matrix::GetIdentity();
    t.SetPos(Vector3f(0, 0, 0.385f));
    return t;
}
} // namespace

TEST(Kinematics, ZeroPoseGeometry)
{
    boost::shared_ptr<Kinematics> k(new Kinematics);
    ExpectVecNear(k->uLINK[6].p, Vector3f(-0.055f, -0.005f, 0.05f), 1e-6f);
    ExpectVecNear(k->uLINK[12].p, Vector3f(0.055f, -0.005f, 0.05f), 1e-6f);
    ExpectVecNear(k->uLINK[4].p, Vector3f(-0.055f, -0.01f, 0.27f), 1e-6f);
    ExpectVecNear(k->uLINK[10].p, Vector3f(0.055f, -0.01f, 0.27f), 1e-6f);
    EXPECT_NEAR(k->NAO_A, 0.1201041f, 1e-6);
    EXPECT_NEAR(k->NAO_B, 0.1f, 1e-6);
    ExpectVecNear(k->NAO_Dl, Vector3f(-0.055f, -0.01f, -0.115f), 1e-6f);
    ExpectVecNear(k->NAO_Dr, Vector3f(0.055f, -0.01f, -0.115f), 1e-6f);
    ExpectVecNear(k->NAO_E, Vector3f(0, -0.03f, 0.035f), 0);

    // Mother, child and sister indices form the tree; 0 means none. LHIP_1 has sister 8, so the
    // right leg hangs off the torso as the left leg's sibling.
    struct Row { int i; const char* name; int mother, child, sister; Vector3f a, b; };
    const Row rows[] = {
        {1, "TORSO", 0, 2, 0, Vector3f(0, 0, 0), Vector3f(0, 0, 0)},
        {2, "LHIP_1", 1, 3, 8, Vector3f(-0.7071f, 0, -0.7071f), Vector3f(-0.055f, -0.01f, -0.115f)},
        {5, "LSHANK", 4, 6, 0, Vector3f(1, 0, 0), Vector3f(0, 0.005f, -0.12f)},
        {6, "LANKLE", 5, 7, 0, Vector3f(1, 0, 0), Vector3f(0, 0, -0.1f)},
        {7, "LFOOT", 6, 0, 0, Vector3f(0, 1, 0), Vector3f(0, 0, 0)},
        {8, "RHIP_1", 1, 9, 0, Vector3f(-0.7071f, 0, 0.7071f), Vector3f(0.055f, -0.01f, -0.115f)},
        {10, "RTHIGH", 9, 11, 0, Vector3f(1, 0, 0), Vector3f(0, 0, 0)},
        {13, "RFOOT", 12, 0, 0, Vector3f(0, 1, 0), Vector3f(0, 0, 0)},
    };
    for (const Row& r : rows)
    {
        const Kinematics::Link& l = k->uLINK[r.i];
        EXPECT_EQ(l.name, r.name);
        EXPECT_EQ(l.mother, r.mother) << r.name;
        EXPECT_EQ(l.child, r.child) << r.name;
        EXPECT_EQ(l.sister, r.sister) << r.name;
        ExpectVecNear(l.a, r.a, 0);
        ExpectVecNear(l.b, r.b, 1e-7f);
    }

    // A route runs from the first hip link down to the target. The torso, index 0 and an
    // out-of-range index all give an empty route.
    EXPECT_EQ(k->FindRoute(7), (Kinematics::TIndex{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(k->FindRoute(9), (Kinematics::TIndex{8, 9}));
    EXPECT_TRUE(k->FindRoute(1).empty());
    EXPECT_TRUE(k->FindRoute(0).empty());
    EXPECT_TRUE(k->FindRoute(99).empty());
}

TEST(Kinematics, ForwardChainOfABentLeg)
{
    // expected values from an independent script of the same link table
    struct Case { bool left; float q[6]; Vector3f p; float r01, r12; };
    const Case cases[] = {
        {true, {0.1f, 0.05f, -0.4f, 0.8f, -0.4f, -0.05f}, Vector3f(-0.0659343f, -0.0268691f, 0.0663847f),
         0.0705922f, 0.0705922f},
        {false, {-0.1f, -0.05f, -0.4f, 0.8f, -0.4f, 0.05f}, Vector3f(0.0654849f, 0.0005348f, 0.0659353f),
         0.0705922f, -0.0705922f},
    };
    for (const Case& c : cases)
    {
        boost::shared_ptr<Kinematics> k(new Kinematics);
        const int first = c.left ? 2 : 8;
        for (int i = 0; i < 6; ++i) k->uLINK[first + i].q = c.q[i];
        k->ForwardKinematics(1);
        const Kinematics::Link& foot = k->uLINK[first + 5];
        ExpectVecNear(foot.p, c.p, 2e-6f);
        // Two rotation entries are checked; they differ only in the sign of (1, 2) between the
        // legs, because the roll and yaw angles are mirrored.
        EXPECT_NEAR(foot.R(0, 1), c.r01, 2e-6);
        EXPECT_NEAR(foot.R(1, 2), c.r12, 2e-6);
    }
}

TEST(Kinematics, LegRoundTripOverAGrid)
{
    const float yaws[] = {0.0f, -0.3f, 0.25f};
    const float rolls[] = {-0.1f, 0.0f, 0.15f};
    // a knee bent like a human one is negative in these axes
    const float knees[] = {-0.3f, -0.9f, -1.5f};
    const float pitches[] = {-0.6f, -0.2f, 0.2f};
    const float ankleRolls[] = {-0.1f, 0.08f};

    Matrix torsos[2] = {InitialTorso(), InitialTorso()};
    // a leaning, shifted torso as the walk uses
    torsos[1] = Matrix::RotationZ(0.2f) * Matrix::RotationX(0.17f);
    torsos[1].SetPos(Vector3f(0.1f, 0.2f, 0.345f));

    int solved = 0;
    for (int side = 0; side < 2; ++side)
        for (const Matrix& torso : torsos)
            for (float yaw : yaws)
                for (float roll : rolls)
                    for (float knee : knees)
                        for (float pitch : pitches)
                            for (float ar : ankleRolls)
                            {
                                const bool left = side == 0;
                                const float mirror = left ? 1.0f : -1.0f;
                                // The right leg mirrors yaw, roll and ankle roll. The hip and
                                // ankle pitch are set from the knee so that the foot stays near
                                // level.
                                float q[6] = {mirror * yaw, mirror * roll, pitch - 0.5f * knee, knee,
                                              -0.5f * knee - 0.5f * pitch, mirror * ar};
                                Matrix foot;
                                Pose(q, left, torso, foot);

                                boost::shared_ptr<Kinematics> k(new Kinematics);
                                // Starts at 9 so that a joint left unwritten by the solver would
                                // show up as a mismatch.
                                float got[6] = {9, 9, 9, 9, 9, 9};
                                ASSERT_TRUE(k->IK_leg(torso, foot, got, left));

                                // the foot comes back within the solver's stop
                                // tolerance (error norm 0.001)
                                Matrix back;
                                Pose(got, left, torso, back);
                                float perr = (back.Pos() - foot.Pos()).Length();
                                float rerr = 0;
                                for (int r = 0; r < 3; ++r)
                                    for (int c = 0; c < 3; ++c)
                                        rerr = std::max(rerr, std::fabs(back(r, c) - foot(r, c)));
                                EXPECT_LT(perr, 1e-3f);
                                EXPECT_LT(rerr, 1e-3f);

                                // yaw-pitch and the rolls to 1e-3; the three
                                // parallel pitch joints share the slack that
                                // the stop tolerance leaves
                                const float tol[6] = {1e-3f, 1e-3f, 1e-2f, 1e-2f, 1e-2f, 1e-3f};
                                for (int i = 0; i < 6; ++i)
                                {
                                    EXPECT_NEAR(got[i], q[i], tol[i])
                                        << "joint " << i << " left " << left << " yaw " << yaw
                                        << " roll " << roll << " knee " << knee << " pitch " << pitch;
                                    EXPECT_GE(got[i], -3.1415930f);
                                    EXPECT_LE(got[i], 3.1415930f);
                                }
                                ++solved;
                            }
    // 2 legs * 2 torsos * 3 yaws * 3 rolls * 3 knees * 3 pitches * 2 ankle rolls = 648 solved
    // poses.
    EXPECT_EQ(solved, 2 * 2 * 3 * 3 * 3 * 3 * 2);
}

TEST(Kinematics, ClosedFormAloneAtTheStretchedPose)
{
    boost::shared_ptr<Kinematics> k(new Kinematics);
    Matrix hip = Matrix::GetIdentity();
    hip.SetPos(k->uLINK[4].p);
    Matrix ankle = Matrix::GetIdentity();
    ankle.SetPos(k->uLINK[6].p);
    float a[6];
    // This overload takes hip and ankle poses with the segment lengths NAO_A and NAO_B, and
    // returns the closed-form angles alone.
    ASSERT_TRUE(k->IK_leg(hip, k->NAO_A, k->NAO_B, ankle, a, true));
    EXPECT_NEAR(a[3], -0.0416426f, 1e-4); // straight-segment model

    // the full solution shrinks it; near the stretched singularity the
    // pose tolerance leaves the pitch joints a little slack
    Matrix foot = Matrix::GetIdentity();
    // The foot placed under link 7 of the zero pose, which is the stretched leg.
    foot.SetPos(k->uLINK[7].p - k->NAO_E);
    float q[6];
    ASSERT_TRUE(k->IK_leg(InitialTorso(), foot, q, true));
    EXPECT_LT(std::fabs(q[3]), 0.02f);
    EXPECT_NEAR(q[0], 0.0f, 1e-3);
    EXPECT_NEAR(q[1], 0.0f, 1e-3);
    EXPECT_NEAR(q[5], 0.0f, 1e-3);
    Matrix back;
    Pose(q, true, InitialTorso(), back);
    ExpectVecNear(back.Pos(), foot.Pos(), 1e-3f);
}

TEST(Kinematics, UnreachableFeetFailWithoutTouchingTheAngles)
{
    boost::shared_ptr<Kinematics> k(new Kinematics);
    LogCapture log(*k);

    Matrix low = Matrix::GetIdentity();
    // 2 mm lower than the stretched reach, so the knee cosine would exceed 1.
    low.SetPos(k->uLINK[7].p - k->NAO_E - Vector3f(0, 0, 0.002f));
    float q[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(k->IK_leg(InitialTorso(), low, q, true));
    // LogCapture keeps all text logged by k, so each failure appends its line to the earlier ones.
    EXPECT_EQ(log.Text(), "cosKneePitch >= 1.0\n");

    // ankle joint on the hip joint
    Matrix high = Matrix::GetIdentity();
    high.SetPos(k->uLINK[10].p - k->NAO_E);
    EXPECT_FALSE(k->IK_leg(InitialTorso(), high, q, false));
    // The foot brought up to the hip joint asks for a knee cosine at or below -1.
    EXPECT_EQ(log.Text(), "cosKneePitch >= 1.0\ncosKneePitch <= -1.0\n");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    Matrix bad = InitialTorso();
    // A NaN in the torso translation, and then the same matrix used as the foot target; both must
    // fail.
    bad(0, 3) = nan;
    EXPECT_FALSE(k->IK_leg(bad, low, q, true));
    EXPECT_FALSE(k->IK_leg(InitialTorso(), bad, q, false));

    // None of the four failures may have written to q.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(q[i], static_cast<float>(i + 1));
}

TEST(Kinematics, HalfTurnTargetEndsWithFiniteAngles)
{
    // the foot turned half round about z and about x: orientation out of
    // reach, position within reach
    boost::shared_ptr<Kinematics> k(new Kinematics);
    const Matrix turns[] = {Matrix::RotationZ(3.14159265f), Matrix::RotationX(3.14159265f),
                            Matrix::RotationY(3.1415f)};
    for (const Matrix& turn : turns)
    {
        Matrix foot = turn;
        foot.SetPos(Vector3f(-0.055f, 0.0f, 0.06f) - turn.Rotate(k->NAO_E));
        float q[6] = {0, 0, 0, 0, 0, 0};
        // The solver may fail here; only a success is checked, and then every angle must be finite
        // and within +-pi.
        if (k->IK_leg(InitialTorso(), foot, q, true))
        {
            for (float v : q) EXPECT_TRUE(std::isfinite(v) && std::fabs(v) <= 3.1415930f);
        }
    }
}

TEST(Kinematics, SolvesEveryPoseOfTheDefaultWalk)
{
    boost::shared_ptr<Trajectory> tr(new Trajectory);
    // Step parameters for the trajectory generator; General must accept them before poses can be
    // sampled.
    const float p[10] = {0, 0.04f, 0.11f, 0.022f, 0.055f, 0.02f, 0.02f, 0.23f, 0.14f, 8.0f};
    tr->SetParams(p);
    ASSERT_TRUE(tr->General());
    boost::shared_ptr<Kinematics> k(new Kinematics);

    Matrix torso, hold, move;
    for (int i = 0; i <= 22; ++i)
    {
        const float t = tr->GetTc() + i * 0.01f;
        // Samples from Tc up to 3 * Tc in 10 ms steps, at most 23 of them.
        if (t > 3 * tr->GetTc()) break;
        ASSERT_TRUE(tr->GetTrajectoryMatrix(t, torso, hold, move, i % 2 == 0));
        for (int leg = 0; leg < 2; ++leg)
        {
            float q[6];
            // Even steps take the left leg as the holding leg and the right leg as the moving one;
            // odd steps swap them.
            const bool left = (leg == 0) == (i % 2 == 0);
            ASSERT_TRUE(k->IK_leg(torso, leg == 0 ? hold : move, q, left)) << t;
            // the solution reproduces the foot
            Matrix foot;
            Pose(q, left, torso, foot);
            const Matrix& want = leg == 0 ? hold : move;
            ExpectVecNear(foot.Pos(), want.Pos(), 1e-3f);
        }
    }
}
