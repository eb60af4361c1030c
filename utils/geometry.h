// Plane geometry, rotation matrices and a least-squares solver.
// Free, stateless functions on single-precision salt vectors and matrices.
#ifndef UTILS_GEOMETRY_H
#define UTILS_GEOMETRY_H

#include "../framework/salt/matrix.h"
#include "../framework/salt/vector.h"
#include <cmath>
#include <limits>

inline salt::Vector2f MakeVector2f(const salt::Vector3f& v)
{
    return salt::Vector2f(v.x(), v.y());
}

inline bool IsFinite(const salt::Vector2f& v) { return std::isfinite(v.x()) && std::isfinite(v.y()); }

inline bool IsFinite(const salt::Vector3f& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Every one of the n values is finite.
inline bool AllFinite(const float* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Unit vector at angleDeg, counter-clockwise from +x.
inline salt::Vector2f MakeVector2f(float angleDeg)
{
    double a = angleDeg * 0.017453292519943295;
    return salt::Vector2f(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)));
}

// value cut toward zero to a multiple of 1/remain; -0.0004 at 1000 gives +0.
// Products beyond the int range are already whole numbers in float and are
// truncated without the int conversion.
inline float Precision(float value, float remain)
{
    float p = value * remain;
    float whole;
    if (std::fabs(p) < 2147483520.0f)
        whole = static_cast<float>(static_cast<int>(p));
    else
        whole = std::trunc(p);
    return whole / remain;
}

// _value raised to _min, then lowered to _max (_max wins when _min > _max).
inline float Constrain(float _value, float _min, float _max)
{
    float v = _value > _min ? _value : _min;
    return _max < v ? _max : v;
}

// |a| when b > 0, otherwise -|a| (b == 0 gives -|a|).
inline float SIGN(float a, float b)
{
    return b > 0 ? std::fabs(a) : -std::fabs(a);
}

// 3x3 block replaced by its inverse, translation cleared, bottom row
// (0,0,0,1); false and m untouched when |det| < 0.0001.
bool InverseMatrix(salt::Matrix& m);

// 3x3 block equal to the identity within 0.001 per element.
bool IsRi(const salt::Matrix& R);

// Rotation vector (axis times angle) of the 3x3 block; zero for a
// near-identity block and for a trace outside the valid range. Within 0.01
// rad of a half turn (sin < 0.01) the axis comes from the diagonal and the
// angle from atan2(|skew| / 2, cos).
salt::Vector3f RotToOmega(const salt::Matrix& R);

// v turned counter-clockwise by theta degrees (factor 0.0174532).
salt::Vector2f RotZaxis(const salt::Vector2f& v, float theta);

// Rotation by theta (radians) about axis (used as passed); every entry
// outside the 3x3 block is 0, the bottom-right one included.
salt::Matrix Rodrigues(const salt::Vector3f& axis, float theta);

// (end1 - O) . (end2 - O)
float Dot(const salt::Vector2f& O, const salt::Vector2f& end1, const salt::Vector2f& end2);

// Signed distance of p from the line, positive on the left. When the two
// points coincide: |p - lineStart|.
float DistanceToLine(const salt::Vector2f& p, const salt::Vector2f& lineStart,
                     const salt::Vector2f& lineEnd);

// Signed projection of p - lineStart on lineStart -> lineEnd; 0 when the
// two points coincide.
float GetProjectionDistance(const salt::Vector2f& p, const salt::Vector2f& lineStart,
                            const salt::Vector2f& lineEnd);

// Strip of half-width radius along the open segment, or the disc of that
// radius around lineStart; strict comparisons.
bool IsObjectInTheWay(const salt::Vector2f& objectPos, const salt::Vector2f& lineStart,
                      const salt::Vector2f& lineEnd, float radius);

// Direction of v in degrees, -180 to 180.
float GetVector2fAngleDeg(const salt::Vector2f& v);

// Roll, pitch and yaw (radians) of the 3x3 block as Rz(yaw) Ry(pitch) Rx(roll).
float GetMatrixRotateXRad(const salt::Matrix& m);
float GetMatrixRotateYRad(const salt::Matrix& m); // arc-sine argument clamped to [-1, 1]
float GetMatrixRotateZRad(const salt::Matrix& m);

// Least-squares, minimum-norm solution of A X = B (A: M rows of N floats,
// 0-based). Singular values below 1e-6 of the largest are dropped. False,
// X untouched, when the decomposition does not converge.
bool svd(float* X, const float* const* A, const float* B, int M, int N);

// Golub-Reinsch decomposition on 1-based arrays: a (m x n) becomes U, w the
// singular values, v the n x n matrix V. False after 30 iterations without
// convergence for one singular value.
bool svdcmp(float** a, int m, int n, float* w, float** v);
// Back-substitution for svdcmp's result; zero w[j] are skipped.
void svdksb(float** u, const float* w, float** v, int m, int n, const float* b, float* x);

// sqrt(a^2 + b^2) without overflow.
inline float pythag(float a, float b)
{
    float absa = std::fabs(a);
    float absb = std::fabs(b);
    if (absa > absb)
    {
        float r = absb / absa;
        return static_cast<float>(absa * std::sqrt(1.0 + r * r));
    }
    if (absb == 0.0f) return 0.0f;
    float r = absa / absb;
    return static_cast<float>(absb * std::sqrt(1.0 + r * r));
}

// unknown in the sector running counter-clockwise from "from" to "to",
// both edges included.
bool IsVecInBetween(salt::Vector2f to, salt::Vector2f from, salt::Vector2f unknown);

// Swaps the two when vec2 is counter-clockwise of vec1; afterwards vec2 is
// clockwise of (or collinear with) vec1.
bool TurnToClockWise(salt::Vector2f& vec1, salt::Vector2f& vec2);

#endif
