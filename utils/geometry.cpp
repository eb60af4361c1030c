/*
 * Rotation-matrix tools, plane tests on 2D vectors, and an SVD least-squares solver. RotToOmega
 * turns a rotation block into an axis-times-angle vector and falls back to HalfTurnAxis near a
 * half turn. svd copies 0-based input into 1-based scratch arrays, factors it with svdcmp, drops
 * small singular values and back-substitutes with svdksb. Every function reads only its arguments;
 * svdcmp and svdksb work in place on the caller's 1-based arrays.
 */
#include "geometry.h"

#include <vector>

// Inverse via the adjugate: each r(i, j) is the cofactor of m(j, i) divided by det. The identity
// gives det = 1 and returns itself.
bool InverseMatrix(salt::Matrix& m)
{
    const float a = m(0, 0), b = m(0, 1), c = m(0, 2);
    const float d = m(1, 0), e = m(1, 1), f = m(1, 2);
    const float g = m(2, 0), h = m(2, 1), i = m(2, 2);

    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A near-singular block is rejected before any entry is divided by det.
    if (std::fabs(det) < 0.0001f) return false;

    salt::Matrix r;
    r(0, 0) = (e * i - f * h) / det;
    r(0, 1) = (c * h - b * i) / det;
    r(0, 2) = (b * f - c * e) / det;
    r(1, 0) = (f * g - d * i) / det;
    r(1, 1) = (a * i - c * g) / det;
    r(1, 2) = (c * d - a * f) / det;
    r(2, 0) = (d * h - e * g) / det;
    r(2, 1) = (b * g - a * h) / det;
    r(2, 2) = (a * e - b * d) / det;
    r(3, 3) = 1.0f;
    m = r;
    return true;
}

bool IsRi(const salt::Matrix& R)
{
    // Only the 3x3 block is checked; translation and the fourth row are ignored.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            float ident = (r == c) ? 1.0f : 0.0f;
            if (std::fabs(R(r, c) - ident) > 0.001) return false;
        }
    return true;
}

// Axis of a rotation by about half a turn, from the symmetric part
// R = c I + (1 - c) n n^T + s [n]x; its sign follows the skew part.
static salt::Vector3f HalfTurnAxis(const salt::Matrix& R, float c)
{
    // The largest diagonal entry gives the largest axis component, so nk is never the small
    // divisor used for the other two components.
    int k = 0;
    if (R(1, 1) > R(k, k)) k = 1;
    if (R(2, 2) > R(k, k)) k = 2;

    float oneMinusC = 1.0f - c;
    // Diagonal of n n^T = (R - c I) / (1 - c). For a half turn about x, R = diag(1, -1, -1) and c
    // = -1, giving k = 0, nk = 1 and n = (1, 0, 0).
    float nk2 = (R(k, k) - c) / oneMinusC;
    float nk = std::sqrt(nk2 > 0.0f ? nk2 : 0.0f);
    // This also catches NaN, since !(NaN > 0) holds.
    if (!(nk > 0.0f)) return salt::Vector3f(0, 0, 0);

    salt::Vector3f n;
    for (int j = 0; j < 3; ++j)
        n[j] = (j == k) ? nk : (R(k, j) + R(j, k)) / (2.0f * oneMinusC * nk);
    n.Normalize();

    salt::Vector3f skew(R(2, 1) - R(1, 2), R(0, 2) - R(2, 0), R(1, 0) - R(0, 1));
    // At an exact half turn the skew part is zero and the dot product is 0, so the axis keeps its
    // sign.
    if (n.Dot(skew) < 0.0f) n = -n;
    return n;
}

salt::Vector3f RotToOmega(const salt::Matrix& R)
{
    if (IsRi(R)) return salt::Vector3f(0, 0, 0);

    // cos(theta) = (trace - 1) / 2. A quarter turn about z has trace 1, so c = 0 and theta = pi/2.
    float c = (R(0, 0) + R(1, 1) + R(2, 2) - 1.0f) * 0.5f;
    // Rounding can push the trace past the valid range, and acos would then return NaN.
    if (std::fabs(c) > 1.0f) return salt::Vector3f(0, 0, 0);

    float theta = std::acos(c);
    float s = std::sin(theta);
    const salt::Vector3f skew(R(2, 1) - R(1, 2), R(0, 2) - R(2, 0), R(1, 0) - R(0, 1));

    if (s < 1e-6f && c > 0.0f) return salt::Vector3f(0, 0, 0); // no turn: not a rotation block

    if (s < 0.01f && c < 0.0f)
    {
        // About half a turn: the trace no longer fixes the angle (its
        // rounding shifts theta by up to ~3e-4) and theta / (2 sin theta)
        // explodes; take the axis from the diagonal and the angle from
        // both the skew part (2 sin) and the trace (2 cos + 1).
        float angle = std::atan2(0.5f * skew.Length(), c);
        return HalfTurnAxis(R, c) * angle;
    }

    // skew = 2 sin(theta) n, so scaling it by theta / (2 sin theta) gives theta n. For the quarter
    // turn about z, skew = (0, 0, 2), gain = pi/4 and the result is (0, 0, pi/2).
    float gain = theta * 0.5f / s;
    return skew * gain;
}

salt::Vector2f RotZaxis(const salt::Vector2f& v, float theta)
{
    // The degree-to-radian factor is written to six decimals.
    float a = static_cast<float>(theta * 0.0174532);
    float ca = std::cos(a);
    float sa = std::sin(a);
    return salt::Vector2f(v.x() * ca - v.y() * sa, v.x() * sa + v.y() * ca);
}

salt::Matrix Rodrigues(const salt::Vector3f& axis, float theta)
{
    const float x = axis.x(), y = axis.y(), z = axis.z();
    const float s = std::sin(theta);
    const float vc = 1.0f - std::cos(theta);

    // I + s [a]x + (1 - c) [a]x^2, with [a]x^2 = a a^T - |a|^2 I
    const float sq = x * x + y * y + z * z;
    salt::Matrix r;
    r(0, 0) = 1.0f + vc * (x * x - sq);
    r(0, 1) = -s * z + vc * x * y;
    r(0, 2) = s * y + vc * x * z;
    r(1, 0) = s * z + vc * x * y;
    r(1, 1) = 1.0f + vc * (y * y - sq);
    r(1, 2) = -s * x + vc * y * z;
    r(2, 0) = -s * y + vc * x * z;
    r(2, 1) = s * x + vc * y * z;
    r(2, 2) = 1.0f + vc * (z * z - sq);
    return r;
}

float Dot(const salt::Vector2f& O, const salt::Vector2f& end1, const salt::Vector2f& end2)
{
    return (end1 - O).Dot(end2 - O);
}

float DistanceToLine(const salt::Vector2f& p, const salt::Vector2f& lineStart,
                     const salt::Vector2f& lineEnd)
{
    // The 2D cross product d x rel is |d| times the distance, with its sign showing the side. For
    // the line (0,0) to (2,0) and p = (1,1): d = (2,0), rel = (1,1), cross = 2, divided by len 2
    // gives 1, on the left.
    salt::Vector2f d = lineEnd - lineStart;
    salt::Vector2f rel = p - lineStart;
    float len = (lineStart - lineEnd).Length();
    if (len == 0.0f) return rel.Length();
    return (d.x() * rel.y() - d.y() * rel.x()) / len;
}

float GetProjectionDistance(const salt::Vector2f& p, const salt::Vector2f& lineStart,
                            const salt::Vector2f& lineEnd)
{
    salt::Vector2f d = lineEnd - lineStart;
    float len = (lineStart - lineEnd).Length();
    if (len == 0.0f) return 0.0f;
    // Dividing by len gives a length along the line, not a fraction: p = (3,5) on (0,0) to (2,0)
    // gives 3.
    return d.Dot(p - lineStart) / len;
}

bool IsObjectInTheWay(const salt::Vector2f& objectPos, const salt::Vector2f& lineStart,
                      const salt::Vector2f& lineEnd, float radius)
{
    float proj = GetProjectionDistance(objectPos, lineStart, lineEnd);
    float dist = DistanceToLine(objectPos, lineStart, lineEnd);
    float len = (lineStart - lineEnd).Length();
    float r0 = (lineStart - objectPos).Length();
    // The object is in the way if it lies inside the strip beside the segment or within radius of
    // lineStart. The line (0,0) to (4,0) with the object at (2, 0.3) and radius 0.5 gives proj 2
    // and dist 0.3, so it is in the way. The disc covers only lineStart; the end point has no
    // disc.
    return (proj > 0 && std::fabs(dist) < radius && proj < len) || r0 < radius;
}

float GetVector2fAngleDeg(const salt::Vector2f& v)
{
    // atan2 is taken in double and then rounded, so the result lies within [-180, 180]; (0, 0)
    // gives 0.
    float a = static_cast<float>(std::atan2(static_cast<double>(v.y()), static_cast<double>(v.x())));
    return static_cast<float>(a * 57.29577951308232);
}

float GetMatrixRotateXRad(const salt::Matrix& m)
{
    // With R = Rz(yaw) Ry(pitch) Rx(roll), row 2 is (-sin p, cos p sin r, cos p cos r), which
    // gives roll here and pitch in the next function.
    return std::atan2(m(2, 1), m(2, 2));
}

float GetMatrixRotateYRad(const salt::Matrix& m)
{
    // The clamp keeps a rounding overshoot such as 1.0000001 from making asin return NaN.
    return std::asin(Constrain(-m(2, 0), -1.0f, 1.0f));
}

float GetMatrixRotateZRad(const salt::Matrix& m)
{
    // Column 0 is (cos p cos y, cos p sin y, ...), so this gives yaw as long as cos(pitch) is not
    // zero.
    return std::atan2(m(1, 0), m(0, 0));
}

// All indices are 1-based: a[1..m][1..n], w[1..n], v[1..n][1..n]. rv1 holds the superdiagonal of
// the bidiagonal form. anorm is the largest |w| + |rv1| seen and serves as the scale for
// negligibility: x counts as zero when x + anorm == anorm in float.
bool svdcmp(float** a, int m, int n, float* w, float** v)
{
    int flag, i, its, j, jj, k, l = 0, nm = 0;
    float anorm, c, f, g, h, s, scale, x, y, z;
    std::vector<float> rv1(n + 1, 0.0f);

    g = scale = anorm = 0.0f;
    // Householder reduction to bidiagonal form
    for (i = 1; i <= n; i++)
    {
        l = i + 1;
        rv1[i] = scale * g;
        g = s = scale = 0.0f;
        // The guards i <= m skip the column reflection for columns beyond the row count when m <
        // n.
        if (i <= m)
        {
            for (k = i; k <= m; k++) scale += std::fabs(a[k][i]);
            if (scale != 0.0f)
            {
                for (k = i; k <= m; k++)
                {
                    a[k][i] /= scale;
                    s += a[k][i] * a[k][i];
                }
                f = a[i][i];
                // The sign opposite to f avoids cancellation in f - g.
                g = -SIGN(std::sqrt(s), f);
                h = f * g - s;
                a[i][i] = f - g;
                for (j = l; j <= n; j++)
                {
                    for (s = 0.0f, k = i; k <= m; k++) s += a[k][i] * a[k][j];
                    f = s / h;
                    for (k = i; k <= m; k++) a[k][j] += f * a[k][i];
                }
                for (k = i; k <= m; k++) a[k][i] *= scale;
            }
        }
        w[i] = scale * g;
        g = s = scale = 0.0f;
        if (i <= m && i != n)
        {
            for (k = l; k <= n; k++) scale += std::fabs(a[i][k]);
            if (scale != 0.0f)
            {
                for (k = l; k <= n; k++)
                {
                    a[i][k] /= scale;
                    s += a[i][k] * a[i][k];
                }
                f = a[i][l];
                g = -SIGN(std::sqrt(s), f);
                h = f * g - s;
                a[i][l] = f - g;
                for (k = l; k <= n; k++) rv1[k] = a[i][k] / h;
                for (j = l; j <= m; j++)
                {
                    for (s = 0.0f, k = l; k <= n; k++) s += a[j][k] * a[i][k];
                    for (k = l; k <= n; k++) a[j][k] += s * rv1[k];
                }
                for (k = l; k <= n; k++) a[i][k] *= scale;
            }
        }
        float t = std::fabs(w[i]) + std::fabs(rv1[i]);
        if (t > anorm) anorm = t;
    }

    // accumulation of right-hand transformations
    for (i = n; i >= 1; i--)
    {
        if (i < n)
        {
            if (g != 0.0f)
            {
                // g here is the rv1 value saved at the end of the previous step (the loop runs
                // downward), so it belongs to row i.
                for (j = l; j <= n; j++) v[j][i] = (a[i][j] / a[i][l]) / g;
                for (j = l; j <= n; j++)
                {
                    for (s = 0.0f, k = l; k <= n; k++) s += a[i][k] * v[k][j];
                    for (k = l; k <= n; k++) v[k][j] += s * v[k][i];
                }
            }
            for (j = l; j <= n; j++) v[i][j] = v[j][i] = 0.0f;
        }
        v[i][i] = 1.0f;
        g = rv1[i];
        l = i;
    }

    // accumulation of left-hand transformations
    for (i = (m < n ? m : n); i >= 1; i--)
    {
        l = i + 1;
        g = w[i];
        for (j = l; j <= n; j++) a[i][j] = 0.0f;
        if (g != 0.0f)
        {
            g = 1.0f / g;
            for (j = l; j <= n; j++)
            {
                for (s = 0.0f, k = l; k <= m; k++) s += a[k][i] * a[k][j];
                f = (s / a[i][i]) * g;
                for (k = i; k <= m; k++) a[k][j] += f * a[k][i];
            }
            for (j = i; j <= m; j++) a[j][i] *= g;
        }
        else
        {
            for (j = i; j <= m; j++) a[j][i] = 0.0f;
        }
        // Each column of U gets its diagonal 1 added after scaling, which completes the
        // Householder product.
        ++a[i][i];
    }

    // diagonalisation of the bidiagonal form
    for (k = n; k >= 1; k--)
    {
        for (its = 1; its <= 30; its++)
        {
            flag = 1;
            // The loop finds the top l of the unreduced block ending at k. A negligible rv1[l]
            // splits the block there. A negligible w[l - 1] instead needs the Givens sweep below
            // to zero rv1 first.
            for (l = k; l >= 1; l--)
            {
                nm = l - 1;
                if (static_cast<float>(std::fabs(rv1[l]) + anorm) == anorm)
                {
                    flag = 0;
                    break;
                }
                if (static_cast<float>(std::fabs(w[nm]) + anorm) == anorm) break;
            }
            if (flag)
            {
                c = 0.0f;
                s = 1.0f;
                for (i = l; i <= k; i++)
                {
                    f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (static_cast<float>(std::fabs(f) + anorm) == anorm) break;
                    g = w[i];
                    h = pythag(f, g);
                    w[i] = h;
                    h = 1.0f / h;
                    c = g * h;
                    s = -f * h;
                    for (j = 1; j <= m; j++)
                    {
                        y = a[j][nm];
                        z = a[j][i];
                        a[j][nm] = y * c + z * s;
                        a[j][i] = z * c - y * s;
                    }
                }
            }
            z = w[k];
            if (l == k)
            {
                // convergence: make the singular value non-negative
                if (z < 0.0f)
                {
                    w[k] = -z;
                    for (j = 1; j <= n; j++) v[j][k] = -v[j][k];
                }
                break;
            }
            // Reaching 30 sweeps for a single singular value ends the whole decomposition with
            // false; a, w and v are then left partly transformed.
            if (its == 30) return false;

            // shift from the bottom 2x2 minor
            x = w[l];
            nm = k - 1;
            y = w[nm];
            g = rv1[nm];
            h = rv1[k];
            // The shift comes from the eigenvalue of the trailing 2x2 of B^T B that is closer to
            // z, which speeds up convergence of w[k].
            f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0f * h * y);
            g = pythag(f, 1.0f);
            f = ((x - z) * (x + z) + h * ((y / (f + SIGN(g, f))) - h)) / x;

            // next QR transformation
            c = s = 1.0f;
            for (j = l; j <= nm; j++)
            {
                i = j + 1;
                g = rv1[i];
                y = w[i];
                h = s * g;
                g = c * g;
                z = pythag(f, h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                for (jj = 1; jj <= n; jj++)
                {
                    x = v[jj][j];
                    z = v[jj][i];
                    v[jj][j] = x * c + z * s;
                    v[jj][i] = z * c - x * s;
                }
                z = pythag(f, h);
                w[j] = z;
                if (z != 0.0f)
                {
                    z = 1.0f / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                for (jj = 1; jj <= m; jj++)
                {
                    y = a[jj][j];
                    z = a[jj][i];
                    a[jj][j] = y * c + z * s;
                    a[jj][i] = z * c - y * s;
                }
            }
            rv1[l] = 0.0f;
            rv1[k] = f;
            w[k] = x;
        }
    }
    return true;
}

void svdksb(float** u, const float* w, float** v, int m, int n, const float* b, float* x)
{
    std::vector<float> tmp(n + 1, 0.0f);
    for (int j = 1; j <= n; j++)
    {
        float s = 0.0f;
        // A zeroed singular value contributes 0 instead of dividing by zero; this is what turns
        // the solution into the minimum-norm one.
        if (w[j] != 0.0f)
        {
            for (int i = 1; i <= m; i++) s += u[i][j] * b[i];
            s /= w[j];
        }
        tmp[j] = s;
    }
    for (int j = 1; j <= n; j++)
    {
        float s = 0.0f;
        for (int jj = 1; jj <= n; jj++) s += v[j][jj] * tmp[jj];
        x[j] = s;
    }
}

bool svd(float* X, const float* const* A, const float* B, int M, int N)
{
    if (M < 1 || N < 1) return false;

    // Row and column 0 are padding so the 1-based svdcmp indices fit.
    const int cols = N + 1;
    std::vector<float> uStore((M + 1) * cols, 0.0f);
    std::vector<float> vStore((N + 1) * cols, 0.0f);
    std::vector<float*> u(M + 1), v(N + 1);
    for (int i = 0; i <= M; ++i) u[i] = &uStore[i * cols];
    for (int i = 0; i <= N; ++i) v[i] = &vStore[i * cols];
    std::vector<float> w(N + 1, 0.0f), x(N + 1, 0.0f), b(M + 1, 0.0f);

    for (int i = 1; i <= M; ++i)
    {
        b[i] = B[i - 1];
        for (int j = 1; j <= N; ++j) u[i][j] = A[i - 1][j - 1];
    }

    if (!svdcmp(u.data(), M, N, w.data(), v.data())) return false;

    float wmax = 0.0f;
    for (int j = 1; j <= N; ++j)
        if (w[j] > wmax) wmax = w[j];
    // The cutoff is relative to the largest value. If every w is 0, wmin is 0, nothing changes,
    // and svdksb returns X = 0.
    float wmin = static_cast<float>(wmax * 0.000001);
    for (int j = 1; j <= N; ++j)
        if (w[j] < wmin) w[j] = 0.0f;

    svdksb(u.data(), w.data(), v.data(), M, N, b.data(), x.data());
    for (int j = 1; j <= N; ++j) X[j - 1] = x[j];
    return true;
}

bool IsVecInBetween(salt::Vector2f to, salt::Vector2f from, salt::Vector2f unknown)
{
    // A cross from x unknown >= 0 puts unknown counter-clockwise of from, and a cross to x unknown
    // <= 0 puts it clockwise of to. With from = (1,0), to = (0,1) and unknown = (1,1) the crosses
    // are 1 and -1, so the result is true. The two tests are joined by "and", so the accepted
    // region is the intersection of two half-planes.
    float fromCross = from.x() * unknown.y() - from.y() * unknown.x();
    if (fromCross < 0) return false;
    float toCross = to.x() * unknown.y() - to.y() * unknown.x();
    return toCross <= 0;
}

bool TurnToClockWise(salt::Vector2f& vec1, salt::Vector2f& vec2)
{
    // A positive cross means vec2 is counter-clockwise of vec1; collinear pairs (cross 0) are left
    // as they are and return false.
    float cross = vec1.x() * vec2.y() - vec1.y() * vec2.x();
    if (cross > 0)
    {
        salt::Vector2f t = vec1;
        vec1 = vec2;
        vec2 = t;
        return true;
    }
    return false;
}
