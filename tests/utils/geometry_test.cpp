/*
 * Exercises the free geometry helpers with tables of cases: rounding and clamping, matrix
 * inversion, and axis-angle conversions both ways. It also covers signed distances to lines, the
 * corridor test for obstacles, angle extraction, sector tests and the SVD solvers. Matrices are
 * built from plain 3x3 arrays by Block3 on top of an identity, so the fourth row and column start
 * as identity. The rotation tests compose Rodrigues with RotToOmega and compare the pair against
 * each other. The SVD tests use row-pointer arrays, and svdcmp is fed 1-based 7x7 storage whose
 * row and column 0 are unused.
 */
#include "utils/geometry.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using salt::Matrix;
using salt::Vector2f;
using salt::Vector3f;

namespace
{
const float kPi = 3.14159265358979f;

void ExpectVec3Near(const Vector3f& a, const Vector3f& b, float tol)
{
    EXPECT_NEAR(a.x(), b.x(), tol);
    EXPECT_NEAR(a.y(), b.y(), tol);
    EXPECT_NEAR(a.z(), b.z(), tol);
}

// Copies r into the upper-left 3x3 block; the translation column and the bottom row keep their
// identity values.
Matrix Block3(const float r[3][3])
{
    Matrix m = Matrix::GetIdentity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m(i, j) = r[i][j];
    return m;
}
} // namespace

TEST(Geometry, InlineHelpers)
{
    // Precision cuts toward zero at the given scale: 1.23456 * 1000 = 1234.56 becomes 1234, that
    // is 1.234; a negative value loses its tail the same way.
    EXPECT_FLOAT_EQ(Precision(1.23456f, 1000), 1.234f);
    EXPECT_FLOAT_EQ(Precision(-1.23456f, 1000), -1.234f);
    // -0.0004 * 1000 = -0.4 cuts to zero, and the result must be +0 rather than -0.
    float z = Precision(-0.0004f, 1000);
    EXPECT_EQ(z, 0.0f);
    EXPECT_FALSE(std::signbit(z));
    EXPECT_FLOAT_EQ(Precision(1.239f, 100), 1.23f);
    // beyond the int range: no undefined conversion, value kept
    EXPECT_FLOAT_EQ(Precision(3e9f, 1), 3e9f);
    EXPECT_FLOAT_EQ(Precision(-1e12f, 1000), -1e12f);

    EXPECT_FLOAT_EQ(Constrain(5, 0, 1), 1);
    EXPECT_FLOAT_EQ(Constrain(-5, 0, 1), 0);
    EXPECT_FLOAT_EQ(Constrain(0.5f, 0, 1), 0.5f);
    // With min 2 above max 1, the upper bound is applied last and decides the result.
    EXPECT_FLOAT_EQ(Constrain(0.5f, 2, 1), 1); // _max wins

    // The result carries the magnitude of the first argument, and it is positive only when the
    // second is strictly greater than zero, so a zero second argument gives -3.
    EXPECT_FLOAT_EQ(SIGN(3, 0), -3);
    EXPECT_FLOAT_EQ(SIGN(-3, 2), 3);
    EXPECT_FLOAT_EQ(SIGN(3, -2), -3);

    Vector2f u = MakeVector2f(90.0f);
    EXPECT_NEAR(u.x(), 0.0f, 1e-7);
    EXPECT_FLOAT_EQ(u.y(), 1.0f);
    // The 3D overload drops z and keeps x and y.
    Vector2f d = MakeVector2f(Vector3f(1, 2, 3));
    EXPECT_EQ(d, Vector2f(1, 2));
}

TEST(Geometry, InverseMatrixOfPoseAndSingularBlock)
{
    // 30 deg about z, translation (1, 2, 3)
    const float c = std::cos(0.5235988f), s = std::sin(0.5235988f);
    const float r[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
    Matrix m = Block3(r);
    m.SetPos(Vector3f(1, 2, 3));
    // For a rotation-plus-translation pose, the inverse rotation block must be the transpose.
    ASSERT_TRUE(InverseMatrix(m));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(m(i, j), r[j][i], 1e-6) << i << j;
    // The translation comes back as exactly zero, and the bottom row stays (0, 0, 0, 1).
    ExpectVec3Near(m.Pos(), Vector3f(0, 0, 0), 0);
    EXPECT_EQ(m(3, 0), 0.0f);
    EXPECT_EQ(m(3, 3), 1.0f);

    // a general block: product with the original is the identity
    const float g[3][3] = {{2, 1, 0}, {0, 3, 1}, {1, 0, 4}};
    Matrix gi = Block3(g);
    ASSERT_TRUE(InverseMatrix(gi));
    // A fresh copy of g is used, because gi has been overwritten by its inverse.
    Matrix prod = Block3(g) * gi;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(prod(i, j), i == j ? 1.0f : 0.0f, 1e-6);

    // The first diagonal entry makes the determinant 0.00005, which InverseMatrix treats as
    // singular.
    const float sing[3][3] = {{0.00005f, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Matrix n = Block3(sing);
    n.SetPos(Vector3f(4, 5, 6));
    const Matrix before = n;
    EXPECT_FALSE(InverseMatrix(n));
    // On failure the matrix must be left exactly as it was, translation included.
    EXPECT_EQ(n, before);
}

TEST(Geometry, RodriguesMatchesAxisRotations)
{
    Matrix r = Rodrigues(Vector3f(0, 0, 1), kPi / 2);
    EXPECT_NEAR(r(0, 1), -1.0f, 1e-6);
    EXPECT_NEAR(r(1, 0), 1.0f, 1e-6);
    // Rodrigues leaves the whole fourth row and column at zero, including (3, 3), not the
    // homogeneous 1.
    EXPECT_EQ(r(3, 3), 0.0f);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(r(i, 3), 0.0f);
        EXPECT_EQ(r(3, i), 0.0f);
    }

    struct Case { Vector3f axis; Matrix ref; };
    const float t = 0.7f;
    const Case cases[] = {
        {Vector3f(1, 0, 0), Matrix::RotationX(t)},
        {Vector3f(0, 1, 0), Matrix::RotationY(t)},
        {Vector3f(0, 0, 1), Matrix::RotationZ(t)},
    };
    for (const Case& c : cases)
    {
        // A rotation about each unit axis must match the dedicated RotationX, RotationY or
        // RotationZ matrix for the same angle.
        Matrix m = Rodrigues(c.axis, t);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(m(i, j), c.ref(i, j), 1e-6);
    }
}

TEST(Geometry, RotToOmegaTable)
{
    const Vector3f n123 = Vector3f(1, 2, 3).Normalized();
    struct Case { Vector3f axis; float angle; };
    const Case cases[] = {
        {Vector3f(0, 1, 0), 0.5f},
        {n123, 2.0f},
        {Vector3f(1, 0, 0), -1.2f},
        {Vector3f(0, 0, 1), 3.0f},
    };
    for (const Case& c : cases)
    {
        // Round trip: the axis-angle vector recovered from a Rodrigues matrix must equal axis *
        // angle, including the negative angle about x.
        Vector3f w = RotToOmega(Rodrigues(c.axis, c.angle));
        ExpectVec3Near(w, c.axis * c.angle, 2e-4);
    }
    ExpectVec3Near(RotToOmega(Matrix::GetIdentity()), Vector3f(0, 0, 0), 0);
    // trace outside the valid range
    const float big[3][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}};
    ExpectVec3Near(RotToOmega(Block3(big)), Vector3f(0, 0, 0), 0);
}

TEST(Geometry, RotToOmegaNearHalfTurnIsFinite)
{
    const Vector3f axes[] = {Vector3f(0, 0, 1), Vector3f(1, 1, 0).Normalized(),
                             Vector3f(-1, 2, 2).Normalized()};
    const float angles[] = {kPi, 3.1415920f, 3.1415900f, 3.1415000f};
    for (const Vector3f& a : axes)
        for (float ang : angles)
        {
            Vector3f w = RotToOmega(Rodrigues(a, ang));
            ASSERT_TRUE(std::isfinite(w.x()) && std::isfinite(w.y()) && std::isfinite(w.z()));
            // a rotation by about pi: |w| ~ pi along +-axis
            EXPECT_NEAR(w.Length(), ang, 2e-3) << ang;
            // At about pi the sign of the axis is ambiguous, so only the length and the absolute
            // alignment with the axis are checked.
            EXPECT_NEAR(std::fabs(w.Normalized().Dot(a)), 1.0f, 1e-3) << ang;
        }
    // exact half turn about z from the diagonal
    const float hz[3][3] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
    Vector3f w = RotToOmega(Block3(hz));
    EXPECT_NEAR(std::fabs(w.z()), kPi, 1e-5);
    EXPECT_NEAR(w.x(), 0.0f, 1e-6);
    EXPECT_NEAR(w.y(), 0.0f, 1e-6);
}

TEST(Geometry, RotZaxisUsesRoundedFactor)
{
    // The degree factor 0.0174532 gives 90 * 0.0174532 = 1.570788 rad, just under pi / 2, so x
    // keeps a small residue.
    Vector2f v = RotZaxis(Vector2f(1, 0), 90);
    EXPECT_NEAR(v.x(), 8.3e-6f, 1e-7); // cos(1.570788), not 0
    EXPECT_FLOAT_EQ(v.y(), 1.0f);
    Vector2f w = RotZaxis(Vector2f(2, 0), 180);
    EXPECT_NEAR(w.x(), -2.0f, 1e-6);
    // 180 * 0.0174532 = 3.141576 is below pi, so sin stays positive and y is slightly above zero.
    EXPECT_GT(w.y(), 0.0f); // 180 * 0.0174532 falls short of pi
}

TEST(Geometry, LineDistancesIncludingCoincidingPoints)
{
    struct Case { Vector2f p, s, e; float dist, proj; };
    // Distances are signed, positive on the left of start-to-end: (0, 1) against the +x line gives
    // +1. (3, 2) against the upward line x = 1 gives -2, with projection (2, 1)·(0, 1) = 1.
    const Case cases[] = {
        {Vector2f(0, 1), Vector2f(0, 0), Vector2f(1, 0), 1.0f, 0.0f},
        {Vector2f(0, -1), Vector2f(0, 0), Vector2f(1, 0), -1.0f, 0.0f},
        {Vector2f(3, 2), Vector2f(1, 1), Vector2f(1, 5), -2.0f, 1.0f},
        {Vector2f(-2, 0), Vector2f(0, 0), Vector2f(3, 0), 0.0f, -2.0f},
        // coinciding points: |p - lineStart| and 0
        {Vector2f(4, 5), Vector2f(1, 1), Vector2f(1, 1), 5.0f, 0.0f},
        {Vector2f(1, 1), Vector2f(1, 1), Vector2f(1, 1), 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(DistanceToLine(c.p, c.s, c.e), c.dist);
        EXPECT_FLOAT_EQ(GetProjectionDistance(c.p, c.s, c.e), c.proj);
    }
    // Dot(o, a, b) is (a - o)·(b - o): (1, 2)·(3, -1) = 3 - 2 = 1.
    EXPECT_FLOAT_EQ(Dot(Vector2f(1, 1), Vector2f(2, 3), Vector2f(4, 0)), 3 * 1 + 2 * -1);
}

TEST(Geometry, IsObjectInTheWayTable)
{
    struct Case { Vector2f obj, s, e; float r; bool in; };
    const Vector2f o(0, 0), e(2, 0);
    // The object counts as in the way if it lies within r of the segment body or of the start
    // point; the end point has no disc of its own.
    const Case cases[] = {
        {Vector2f(1, 0.2f), o, e, 0.3f, true},
        {Vector2f(2.1f, 0), o, e, 0.3f, false},  // beyond the end, no disc there
        {Vector2f(-0.1f, 0.1f), o, e, 0.3f, true}, // start disc
        {Vector2f(1, 0.3f), o, e, 0.3f, false},   // strict
        {Vector2f(1, -0.29f), o, e, 0.3f, true},
        {Vector2f(-0.5f, 0), o, e, 0.3f, false},
        // coinciding ends: only the start disc
        {Vector2f(0.2f, 0), o, o, 0.3f, true},
        {Vector2f(1, 0), o, o, 0.3f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsObjectInTheWay(c.obj, c.s, c.e, c.r), c.in) << c.obj;
}

TEST(Geometry, VectorAngles)
{
    struct Case { Vector2f v; float deg; };
    const Case cases[] = {
        {Vector2f(-1, 0), 180.0f}, {Vector2f(0, -1), -90.0f}, {Vector2f(1, 1), 45.0f},
        {Vector2f(0, 0), 0.0f},    {Vector2f(-1, -1), -135.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(GetVector2fAngleDeg(c.v), c.deg) << c.v;
}

TEST(Geometry, MatrixRollPitchYaw)
{
    const float roll = 0.3f, pitch = -0.4f, yaw = 1.1f;
    // Composed as yaw * pitch * roll, which is the order the three extractors invert.
    Matrix m = Matrix::RotationZ(yaw) * Matrix::RotationY(pitch) * Matrix::RotationX(roll);
    EXPECT_NEAR(GetMatrixRotateXRad(m), roll, 1e-6);
    EXPECT_NEAR(GetMatrixRotateYRad(m), pitch, 1e-6);
    EXPECT_NEAR(GetMatrixRotateZRad(m), yaw, 1e-6);

    // rounding just past -1 / +1: clamped instead of NaN
    Matrix side = Matrix::GetIdentity();
    // An entry rounded just beyond -1 must be clamped before asin; otherwise the pitch would be
    // NaN.
    side(2, 0) = -1.0000001f;
    EXPECT_FLOAT_EQ(GetMatrixRotateYRad(side), kPi / 2);
    side(2, 0) = 1.0000001f;
    EXPECT_FLOAT_EQ(GetMatrixRotateYRad(side), -kPi / 2);
}

TEST(Geometry, SectorsAndClockwiseOrder)
{
    const Vector2f to(0, 1), from(1, 0);
    // The sector runs from `from` to `to`; both borders count as inside, and vectors outside the
    // quarter plane do not.
    EXPECT_TRUE(IsVecInBetween(to, from, Vector2f(1, 1)));
    EXPECT_FALSE(IsVecInBetween(to, from, Vector2f(1, -1)));
    EXPECT_FALSE(IsVecInBetween(to, from, Vector2f(-1, 1)));
    EXPECT_TRUE(IsVecInBetween(to, from, from));
    EXPECT_TRUE(IsVecInBetween(to, from, to));

    Vector2f a(1, 0), b(0, 1);
    // A counterclockwise pair is swapped and true is returned; a pair already in order, or
    // collinear, is left as it is and false is returned.
    EXPECT_TRUE(TurnToClockWise(a, b));
    EXPECT_EQ(a, Vector2f(0, 1));
    EXPECT_EQ(b, Vector2f(1, 0));
    EXPECT_FALSE(TurnToClockWise(a, b));
    EXPECT_EQ(a, Vector2f(0, 1));
    Vector2f c(2, 0), d(-3, 0); // collinear: unchanged
    EXPECT_FALSE(TurnToClockWise(c, d));
}

TEST(Geometry, SvdSolvesAndDropsZeroSingularValues)
{
    {
        // A zero row gives a zero singular value, which is dropped, so the unconstrained X[1]
        // becomes 0 and X[0] takes B[0].
        float r0[] = {1, 0}, r1[] = {0, 0};
        float* A[] = {r0, r1};
        float B[] = {2, 5};
        float X[2] = {-7, -7};
        ASSERT_TRUE(svd(X, A, B, 2, 2));
        EXPECT_FLOAT_EQ(X[0], 2.0f);
        EXPECT_FLOAT_EQ(X[1], 0.0f);
    }
    {
        // 2x + y = 5, x + 3y + z = 10, y + 4z = 11  ->  (13, 19, 20) / 9
        float r0[] = {2, 1, 0}, r1[] = {1, 3, 1}, r2[] = {0, 1, 4};
        float* A[] = {r0, r1, r2};
        float B[] = {5, 10, 11};
        float X[3];
        // A square full-rank system gives the exact solution.
        ASSERT_TRUE(svd(X, A, B, 3, 3));
        EXPECT_NEAR(X[0], 13.0f / 9, 1e-5);
        EXPECT_NEAR(X[1], 19.0f / 9, 1e-5);
        EXPECT_NEAR(X[2], 20.0f / 9, 1e-5);
    }
    {
        // least squares line through (0,1), (1,2), (2,4): slope 1.5, offset 5/6
        float r0[] = {0, 1}, r1[] = {1, 1}, r2[] = {2, 1};
        float* A[] = {r0, r1, r2};
        float B[] = {1, 2, 4};
        float X[2];
        // Three rows and two unknowns: the least-squares fit of y = slope * x + offset.
        ASSERT_TRUE(svd(X, A, B, 3, 2));
        EXPECT_NEAR(X[0], 1.5f, 1e-5);
        EXPECT_NEAR(X[1], 5.0f / 6.0f, 1e-5);
    }
    {
        // rank one: minimum-norm solution of x + y = 2 (twice) is (1, 1)
        float r0[] = {1, 1}, r1[] = {1, 1};
        float* A[] = {r0, r1};
        float B[] = {2, 2};
        float X[2];
        // Both rows are the same, so one singular value is zero; dropping it gives the
        // minimum-norm point on x + y = 2.
        ASSERT_TRUE(svd(X, A, B, 2, 2));
        EXPECT_NEAR(X[0], 1.0f, 1e-5);
        EXPECT_NEAR(X[1], 1.0f, 1e-5);
    }
}

TEST(Geometry, SvdDecompositionReconstructsSixBySix)
{
    // a Jacobian-sized matrix: U diag(w) V^T gives it back, V orthogonal
    float in[7][7] = {};
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) in[i][j] = std::sin(1.3f * i + 0.7f * j * j) + (i == j ? 2.0f : 0.0f);
    float u[7][7], v[7][7] = {}, w[7] = {};
    float* up[7];
    float* vp[7];
    for (int i = 0; i < 7; ++i)
    {
        // svdcmp overwrites its input with U, so u starts as a copy of in, and the original stays
        // available for the check.
        for (int j = 0; j < 7; ++j) u[i][j] = in[i][j];
        up[i] = u[i];
        vp[i] = v[i];
    }
    ASSERT_TRUE(svdcmp(up, 6, 6, w, vp));
    for (int i = 1; i <= 6; ++i)
    {
        EXPECT_GE(w[i], 0.0f);
        for (int j = 1; j <= 6; ++j)
        {
            float s = 0, vtv = 0;
            for (int k = 1; k <= 6; ++k)
            {
                // Rebuilds entry (i, j) from U * diag(w) * V^T; vtv sums column i of V against
                // column j of V.
                s += u[i][k] * w[k] * v[j][k];
                vtv += v[k][i] * v[k][j];
            }
            EXPECT_NEAR(s, in[i][j], 1e-5);
            EXPECT_NEAR(vtv, i == j ? 1.0f : 0.0f, 1e-5);
        }
    }
}

TEST(Geometry, SvdReportsNonConvergenceAndLeavesX)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN in A keeps the decomposition from converging, so svd must report failure and leave X
    // at its 9s.
    float r0[] = {1, nan, 0}, r1[] = {0, 1, 2}, r2[] = {3, 0, 1};
    float* A[] = {r0, r1, r2};
    float B[] = {1, 2, 3};
    float X[3] = {9, 9, 9};
    EXPECT_FALSE(svd(X, A, B, 3, 3));
    EXPECT_EQ(X[0], 9.0f);
    EXPECT_EQ(X[1], 9.0f);
    EXPECT_EQ(X[2], 9.0f);
}
