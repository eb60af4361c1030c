// 4x4 float matrix, column-major: m[4c+r] is row r, column c.
// The rotation sits in the upper-left 3x3 block, the translation in column 3.
#ifndef SALT_MATRIX_H
#define SALT_MATRIX_H

#include "vector.h"
#include <cmath>
#include <ostream>

namespace salt
{

// m is public, so any code may read or write the 16 elements directly; El and operator() are the
// same accessor.
class Matrix
{
public:
    // All zeros; ask for the identity explicitly.
    Matrix() { for (float& e : m) e = 0.0f; }
    // a must point to at least 16 floats, which are read in column-major order.
    explicit Matrix(const float* a) { for (int i = 0; i < 16; ++i) m[i] = a[i]; }

    static Matrix GetIdentity()
    {
        Matrix r;
        r.Identity();
        return r;
    }

    void Identity()
    {
        // Indices 0, 5, 10 and 15 are the diagonal, the only ones below 16 that are divisible by
        // 5.
        for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }

    float& operator()(int row, int col) { return m[4 * col + row]; }
    float operator()(int row, int col) const { return m[4 * col + row]; }
    float& El(int row, int col) { return m[4 * col + row]; }
    float El(int row, int col) const { return m[4 * col + row]; }

    Vector3f Pos() const { return Vector3f(m[12], m[13], m[14]); }
    void SetPos(const Vector3f& p) { m[12] = p.x(); m[13] = p.y(); m[14] = p.z(); }
    // Columns of the rotation block.
    Vector3f Right() const { return Vector3f(m[0], m[1], m[2]); }
    Vector3f Up() const { return Vector3f(m[4], m[5], m[6]); }
    Vector3f Forward() const { return Vector3f(m[8], m[9], m[10]); }

    // Column c of the result is this times column c of b, so b acts on a point first; e.g.
    // Translation(t) * RotationZ(a) rotates about the origin and then moves by t.
    Matrix operator*(const Matrix& b) const
    {
        Matrix r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr)
            {
                float s = 0.0f;
                for (int k = 0; k < 4; ++k) s += El(rr, k) * b.El(k, c);
                r.El(rr, c) = s;
            }
        return r;
    }
    Matrix& operator*=(const Matrix& b) { *this = *this * b; return *this; }

    // Point transform: rotation then translation.
    Vector3f Transform(const Vector3f& v) const
    {
        // Treats v as a point with w = 1 and ignores the bottom row, so there is no perspective
        // divide.
        return Vector3f(m[0] * v.x() + m[4] * v.y() + m[8] * v.z() + m[12],
                        m[1] * v.x() + m[5] * v.y() + m[9] * v.z() + m[13],
                        m[2] * v.x() + m[6] * v.y() + m[10] * v.z() + m[14]);
    }
    Vector3f operator*(const Vector3f& v) const { return Transform(v); }
    // Direction transform: the 3x3 block only.
    Vector3f Rotate(const Vector3f& v) const
    {
        return Vector3f(m[0] * v.x() + m[4] * v.y() + m[8] * v.z(),
                        m[1] * v.x() + m[5] * v.y() + m[9] * v.z(),
                        m[2] * v.x() + m[6] * v.y() + m[10] * v.z());
    }
    // Transposed 3x3 block times v.
    Vector3f InverseRotate(const Vector3f& v) const
    {
        // This equals the inverse rotation only when the 3x3 block is orthonormal.
        return Vector3f(m[0] * v.x() + m[1] * v.y() + m[2] * v.z(),
                        m[4] * v.x() + m[5] * v.y() + m[6] * v.z(),
                        m[8] * v.x() + m[9] * v.y() + m[10] * v.z());
    }

    Matrix Transposed() const
    {
        Matrix r;
        for (int rr = 0; rr < 4; ++rr)
            for (int c = 0; c < 4; ++c) r.El(rr, c) = El(c, rr);
        return r;
    }

    // Rigid inverse: transposed rotation, translation -R^T t, bottom row (0,0,0,1).
    Matrix InverseRigid() const
    {
        // Holds only for rotation-plus-translation matrices; e.g. a pure translation by (1,2,3)
        // inverts to a translation by (-1,-2,-3).
        Matrix r = GetIdentity();
        for (int rr = 0; rr < 3; ++rr)
            for (int c = 0; c < 3; ++c) r.El(rr, c) = El(c, rr);
        r.SetPos(-InverseRotate(Pos()));
        return r;
    }

    static Matrix RotationX(float a)
    {
        Matrix r = GetIdentity();
        float c = std::cos(a), s = std::sin(a);
        // Column 1 becomes (0,c,s) and column 2 (0,-s,c), so a = pi/2 maps (0,1,0) to (0,0,1).
        r.El(1, 1) = c; r.El(2, 1) = s;
        r.El(1, 2) = -s; r.El(2, 2) = c;
        return r;
    }
    static Matrix RotationY(float a)
    {
        Matrix r = GetIdentity();
        float c = std::cos(a), s = std::sin(a);
        // Column 0 becomes (c,0,-s) and column 2 (s,0,c), so a = pi/2 maps (0,0,1) to (1,0,0).
        r.El(0, 0) = c; r.El(2, 0) = -s;
        r.El(0, 2) = s; r.El(2, 2) = c;
        return r;
    }
    static Matrix RotationZ(float a)
    {
        Matrix r = GetIdentity();
        float c = std::cos(a), s = std::sin(a);
        // Column 0 becomes (c,s,0) and column 1 (-s,c,0), so a = pi/2 maps (1,0,0) to (0,1,0).
        r.El(0, 0) = c; r.El(1, 0) = s;
        r.El(0, 1) = -s; r.El(1, 1) = c;
        return r;
    }
    static Matrix Translation(const Vector3f& t)
    {
        Matrix r = GetIdentity();
        r.SetPos(t);
        return r;
    }

    bool operator==(const Matrix& b) const
    {
        // Exact float comparison, so results reached by different arithmetic paths can differ in
        // the last bits.
        for (int i = 0; i < 16; ++i)
            if (m[i] != b.m[i]) return false;
        return true;
    }
    bool operator!=(const Matrix& b) const { return !(*this == b); }

    float m[16];
};

inline std::ostream& operator<<(std::ostream& os, const Matrix& a)
{
    for (int r = 0; r < 4; ++r)
    {
        // Prints one line per row with spaces between elements, even though storage is by columns.
        for (int c = 0; c < 4; ++c) os << (c ? " " : "") << a(r, c);
        os << "\n";
    }
    return os;
}

} // namespace salt

#endif
