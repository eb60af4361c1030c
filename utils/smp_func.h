// Small numeric helpers with the agent's rounded conversion factors.
#ifndef UTILS_SMP_FUNC_H
#define UTILS_SMP_FUNC_H

#include <cmath>

const float InvalidAngle = 360;
const float FLOAT_EPS = 0.00001f;

template <typename T>
inline const T& Min(const T& x, const T& y)
{
    return y < x ? y : x;
}

template <typename T>
inline const T& Max(const T& x, const T& y)
{
    return x < y ? y : x;
}

inline float Rad2Deg(float x) { return static_cast<float>(x * 57.2958); }

inline float Deg2Rad(float x) { return static_cast<float>(x * 0.0174532); }

inline float Cos(float deg) { return std::cos(Deg2Rad(deg)); }

// No clamping: callers that can pass values outside [-1, 1] clamp first.
inline float ASin(float x) { return Rad2Deg(std::asin(x)); }

inline float ACos(float x) { return Rad2Deg(std::acos(x)); }

// Signed geometric mean: opposite signs give 0.
inline float GeometryAve(float x, float y)
{
    if (x == 0) return 0;
    double s = x / std::fabs(static_cast<double>(x));
    float p = Max(x * y, 0.0f);
    return static_cast<float>(s * std::sqrt(static_cast<double>(p)));
}

#endif
