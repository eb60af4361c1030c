/*
 * Checks that NormalizeAngleDeg and NormalizeAngleRad bring any float into [-180, 180] degrees or
 * [-pi, pi] radians. Ordinary inputs are compared against a plain subtract-or-add loop, and must
 * match it bit for bit. Huge and non-finite inputs are also tried, which such a loop could not
 * finish.
 */
#include "utils/anglewrap.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Reference wrap that steps by 360 until the value is in range: +180 stays +180 and -180 stays
// -180, because each comparison is strict.
float LoopDeg(float a)
{
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}
} // namespace

TEST(AngleWrap, DegreesTable)
{
    struct Case { float in; float out; };
    // 725 = 2 * 360 + 5 gives 5, and 540 stops at +180 as in LoopDeg; 1e7 leaves a remainder of
    // 280, which wraps to 280 - 360 = -80.
    const Case cases[] = {
        {0.0f, 0.0f},     {190.0f, -170.0f}, {-190.0f, 170.0f}, {180.0f, 180.0f},
        {-180.0f, -180.0f}, {540.0f, 180.0f}, {-540.0f, -180.0f}, {725.0f, 5.0f},
        // beyond 1e6: fmod first; 1e7 = 27777 * 360 + 280
        {1e7f, -80.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(NormalizeAngleDeg(c.in), c.out) << c.in;
}

TEST(AngleWrap, DegreesBitIdenticalToLoopUpToOneMillion)
{
    const float samples[] = {181.5f, -181.5f, 359.99f, 1234.567f, -98765.4f, 999999.f, -1e6f, 3.3e5f};
    for (float a : samples)
    {
        float got = NormalizeAngleDeg(a);
        float want = LoopDeg(a);
        // Compares raw bytes, not values, so any rounding step that LoopDeg would not take shows
        // up here.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof(float)), 0) << a;
    }
}

TEST(AngleWrap, HugeAndNonFiniteInputsReturnWithoutLooping)
{
    // a plain loop never ends here: 1e30f - 360 == 1e30f
    for (float a : {1e30f, -1e30f, 3.0e38f})
    {
        float r = NormalizeAngleDeg(a);
        EXPECT_GE(r, -180.0f);
        EXPECT_LE(r, 180.0f);
        float rr = NormalizeAngleRad(a);
        EXPECT_GE(rr, -3.1415930f);
        EXPECT_LE(rr, 3.1415930f);
    }
    const float inf = std::numeric_limits<float>::infinity();
    for (float a : {inf, -inf, std::numeric_limits<float>::quiet_NaN()})
    {
        // Infinity cannot be reduced to a finite angle, so the result is NaN, just as it is for
        // NaN input.
        EXPECT_TRUE(std::isnan(NormalizeAngleDeg(a)));
        EXPECT_TRUE(std::isnan(NormalizeAngleRad(a)));
    }
    // A double argument goes through the same normalization and returns a double, compared at
    // double precision.
    EXPECT_DOUBLE_EQ(NormalizeAngleDeg(370.0), 10.0);
}

TEST(AngleWrap, RadiansTable)
{
    const double twoPi = 6.283185307179586;
    struct Case { float in; float out; };
    const Case cases[] = {
        {0.5f, 0.5f},
        {4.0f, static_cast<float>(4.0 - twoPi)},
        {-4.0f, static_cast<float>(-4.0 + twoPi)},
        {10.0f, static_cast<float>(10.0 - 2 * twoPi)},
        {-3.0f, -3.0f},
    };
    // 10 rad needs two turns removed: 10 - 12.566 = -2.566.
    for (const Case& c : cases) EXPECT_NEAR(NormalizeAngleRad(c.in), c.out, 1e-6) << c.in;
}
