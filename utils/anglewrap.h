// Bounded angle wrapping.
//
// NormalizeAngleDeg(a) brings an angle in degrees into [-180, 180]:
//     while (a > 180) a -= 360;  then  while (a < -180) a += 360;
// For |a| <= 1e6 exactly that loop runs, so the result is bit-identical to
// it (an input of exactly -180 stays -180, 180 stays 180; arithmetic in the
// argument's precision). For |a| > 1e6 the angle is first reduced with
// fmod(a, 360) and then passes the same loop; this bounds the work (a plain
// loop never ends for large floats, where a - 360 == a).
// Non-finite input (NaN, +-inf) returns NaN without looping.
//
// NormalizeAngleRad(a) is the same for radians with the bounds -pi and pi
// (pi = 3.141592653589793, step 2pi = 6.283185307179586, the comparisons
// and steps taken in double and the result rounded to the argument type):
// exact loop for |a| <= 1e4, fmod(a, 2pi) first beyond; NaN for non-finite.
#ifndef UTILS_ANGLEWRAP_H
#define UTILS_ANGLEWRAP_H

#include <cmath>
#include <limits>

namespace anglewrap_detail
{
template <typename T>
inline T WrapDeg(T a)
{
    if (!std::isfinite(a)) return std::numeric_limits<T>::quiet_NaN();
    if (std::fabs(a) > T(1e6)) a = std::fmod(a, T(360));
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

template <typename T>
inline T WrapRad(T a)
{
    const double pi = 3.141592653589793;
    const double twoPi = 6.283185307179586;
    if (!std::isfinite(a)) return std::numeric_limits<T>::quiet_NaN();
    if (std::fabs(a) > T(1e4)) a = static_cast<T>(std::fmod(static_cast<double>(a), twoPi));
    while (a > pi) a = static_cast<T>(a - twoPi);
    while (a < -pi) a = static_cast<T>(a + twoPi);
    return a;
}
} // namespace anglewrap_detail

inline float NormalizeAngleDeg(float a) { return anglewrap_detail::WrapDeg(a); }
inline double NormalizeAngleDeg(double a) { return anglewrap_detail::WrapDeg(a); }

inline float NormalizeAngleRad(float a) { return anglewrap_detail::WrapRad(a); }
inline double NormalizeAngleRad(double a) { return anglewrap_detail::WrapRad(a); }

#endif
