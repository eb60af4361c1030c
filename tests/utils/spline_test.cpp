/*
 * Checks the cubic spline. SetBreakPoints takes the knot x and y arrays, a count and two end
 * slopes, and General must then succeed before GetYGivenX evaluates. The cases are a two-knot
 * smooth step, knot interpolation with flat ends, a constant run, and inputs with no knots or with
 * a repeated x.
 */
#include "utils/spline.h"

#include <gtest/gtest.h>
#include <cmath>
#include <sstream>
#include <iostream>

TEST(Spline, TwoKnotsWithFlatEndsIsSmoothStep)
{
    Spline s;
    const float x[] = {0, 1}, y[] = {0, 1};
    s.SetBreakPoints(x, y, 2, 0, 0);
    ASSERT_TRUE(s.General());
    // 3t^2 - 2t^3, also beyond the knots on the same cubic
    struct Case { float x, y; };
    // Worked values of 3t^2 - 2t^3: at 0.25 it is 0.1875 - 0.03125 = 0.15625; at 2 it is 12 - 16 =
    // -4; at -1 it is 3 + 2 = 5.
    const Case cases[] = {{0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {1, 1}, {2, -4}, {-1, 5}};
    for (const Case& c : cases) EXPECT_NEAR(s.GetYGivenX(c.x, 0), c.y, 1e-5) << c.x;
}

TEST(Spline, PassesKnotsWithPrescribedEndSlopes)
{
    Spline s;
    const float x[] = {0.14f, 0.168f, 0.21f, 0.28f, 0.308f};
    const float y[] = {0.1f, 0.108f, 0.15f, 0.29f, 0.3f};
    s.SetBreakPoints(x, y, 5, 0, 0);
    ASSERT_TRUE(s.General());
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(s.GetYGivenX(x[i], 0), y[i], 1e-6);
    const float h = 1e-3f;
    // One-sided difference quotients over h = 1e-3 at each end must be near the prescribed end
    // slope 0. The loose 0.05 tolerance absorbs the curvature inside h.
    EXPECT_NEAR((s.GetYGivenX(x[0] + h) - s.GetYGivenX(x[0])) / h, 0.0f, 0.05f);
    EXPECT_NEAR((s.GetYGivenX(x[4]) - s.GetYGivenX(x[4] - h)) / h, 0.0f, 0.05f);

    // equal values: constant throughout
    Spline c;
    const float cx[] = {0.014f, 0.056f, 0.154f}, cy[] = {0.23f, 0.23f, 0.23f};
    c.SetBreakPoints(cx, cy, 3, 0, 0);
    ASSERT_TRUE(c.General());
    for (float t : {0.0f, 0.03f, 0.1f, 0.2f}) EXPECT_NEAR(c.GetYGivenX(t), 0.23f, 1e-6);
}

TEST(Spline, DegenerateKnotsStayFinite)
{
    Spline empty;
    EXPECT_FALSE(empty.General());
    EXPECT_EQ(empty.GetYGivenX(1.0f), 0.0f);

    Spline s;
    const float x[] = {0, 0, 1}, y[] = {0, 1, 2};
    s.SetBreakPoints(x, y, 3, 0, 0);
    // A repeated x makes General fail, yet the spline is still evaluated below. Both calls must
    // return finite values, and together they must print the splint message exactly once, with no
    // newline.
    EXPECT_FALSE(s.General());

    std::stringstream out;
    // Sends std::cout into out and puts the old buffer back before any assertion, so the printed
    // text can be compared afterwards.
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    float a = s.GetYGivenX(0.5f);
    float b = s.GetYGivenX(-0.5f); // lands on the zero-length interval
    std::cout.rdbuf(old);
    EXPECT_TRUE(std::isfinite(a));
    EXPECT_TRUE(std::isfinite(b));
    EXPECT_EQ(out.str(), "Bad x input to routine splint");
}
