// Cubic spline through knots with prescribed end slopes.
#ifndef UTILS_SPLINE_H
#define UTILS_SPLINE_H

#include <vector>

class Spline
{
public:
    Spline() : m_yp1(0), m_ypn(0), m_n(0) {}

    // Copies x[0..n-1], y[0..n-1] to the 1-based knot arrays; the second
    // derivatives are computed by General.
    void SetBreakPoints(const float* x, const float* y, int n, float yp1, float ypn);

    // Second derivatives of the knots; false when one of them is not
    // finite (coinciding knot times) or there are fewer than two knots;
    // the second derivatives are then all 0 (straight segments).
    bool General();

    // Value at x (der is ignored: only the value is offered). Outside the
    // knots the first or last interval's cubic is used. An interval of zero
    // length prints "Bad x input to routine splint" and gives its left value.
    float GetYGivenX(float x, int der = 0) const;

    int GetN() const { return m_n; }

    std::vector<float> m_x;  // knot abscissae, used from index 1
    std::vector<float> m_y;  // knot values, used from index 1
    std::vector<float> m_y2; // second derivatives, used from index 1
    float m_yp1;
    float m_ypn;
    int m_n;
};

#endif
