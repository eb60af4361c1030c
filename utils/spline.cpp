/*
 * Stores the knots 1-based and solves for their second derivatives with clamped end slopes.
 * Evaluation bisects for the interval, then adds a cubic correction to linear interpolation. Until
 * General succeeds the second derivatives are zero, so evaluation is piecewise linear.
 */
#include "spline.h"

#include <cmath>
#include <iostream>

void Spline::SetBreakPoints(const float* x, const float* y, int n, float yp1, float ypn)
{
    // A negative count becomes an empty spline.
    if (n < 0) n = 0;
    m_yp1 = yp1;
    m_ypn = ypn;
    m_n = n;
    m_x.assign(n + 1, 0.0f);
    m_y.assign(n + 1, 0.0f);
    m_y2.assign(n + 1, 0.0f);
    for (int i = 0; i < n; ++i)
    {
        m_x[i + 1] = x[i];
        m_y[i + 1] = y[i];
    }
}

bool Spline::General()
{
    const int n = m_n;
    if (n < 2) return false;

    const std::vector<float>& x = m_x;
    const std::vector<float>& y = m_y;
    std::vector<float>& y2 = m_y2;
    std::vector<float> u(n, 0.0f);

    // Forward sweep of the tridiagonal system, whose first row carries the start slope m_yp1.
    // Example: knots (0,0) and (1,1) with both end slopes 0 give u[1]=3 and un=-3, so
    // y2[2]=(-3-1.5)/0.75=-6, and back substitution gives y2[1]=-0.5*-6+3=6.
    y2[1] = -0.5f;
    u[1] = (3.0f / (x[2] - x[1])) * ((y[2] - y[1]) / (x[2] - x[1]) - m_yp1);

    for (int i = 2; i <= n - 1; ++i)
    {
        float sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        float p = sig * y2[i - 1] + 2.0f;
        y2[i] = (sig - 1.0f) / p;
        u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        u[i] = (6.0f * u[i] / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
    }

    float qn = 0.5f;
    float un = (3.0f / (x[n] - x[n - 1])) * (m_ypn - (y[n] - y[n - 1]) / (x[n] - x[n - 1]));
    y2[n] = (un - qn * u[n - 1]) / (qn * y2[n - 1] + 1.0f);
    for (int k = n - 1; k >= 1; --k) y2[k] = y2[k] * y2[k + 1] + u[k];

    for (int i = 1; i <= n; ++i)
    {
        if (!std::isfinite(y2[i]))
        {
            // keep evaluation finite: fall back to straight segments
            y2.assign(n + 1, 0.0f);
            return false;
        }
    }
    return true;
}

float Spline::GetYGivenX(float x, int /*der*/) const
{
    // With one knot, klo and khi are both 1, so h is 0 and m_y[1] is returned.
    if (m_n < 1) return 0.0f;

    int klo = 1;
    int khi = m_n;
    while (khi - klo > 1)
    {
        int k = (khi + klo) >> 1;
        if (m_x[k] > x)
            khi = k;
        else
            klo = k;
    }

    float h = m_x[khi] - m_x[klo];
    if (h == 0.0f)
    {
        std::cout << "Bad x input to routine splint";
        return m_y[klo];
    }

    float a = (m_x[khi] - x) / h;
    float b = (x - m_x[klo]) / h;
    return a * m_y[klo] + b * m_y[khi] +
           ((a * a * a - a) * m_y2[klo] + (b * b * b - b) * m_y2[khi]) * (h * h) / 6.0f;
}
