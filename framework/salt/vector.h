// Small fixed-size float vectors.
#ifndef SALT_VECTOR_H
#define SALT_VECTOR_H

#include <cmath>
#include <ostream>

namespace salt
{

// Components are reachable through x(), y() and [], all returning references on non-const objects.
class Vector2f
{
public:
    Vector2f() : mV{0.0f, 0.0f} {}
    Vector2f(float x, float y) : mV{x, y} {}

    float& x() { return mV[0]; }
    float& y() { return mV[1]; }
    float x() const { return mV[0]; }
    float y() const { return mV[1]; }
    // i must be 0 or 1; there is no range check.
    float& operator[](int i) { return mV[i]; }
    float operator[](int i) const { return mV[i]; }

    Vector2f operator+(const Vector2f& v) const { return Vector2f(mV[0] + v.mV[0], mV[1] + v.mV[1]); }
    Vector2f operator-(const Vector2f& v) const { return Vector2f(mV[0] - v.mV[0], mV[1] - v.mV[1]); }
    Vector2f operator-() const { return Vector2f(-mV[0], -mV[1]); }
    Vector2f operator*(float f) const { return Vector2f(mV[0] * f, mV[1] * f); }
    // Dividing by zero follows float rules and gives infinities or NaN.
    Vector2f operator/(float f) const { return Vector2f(mV[0] / f, mV[1] / f); }
    Vector2f& operator+=(const Vector2f& v) { mV[0] += v.mV[0]; mV[1] += v.mV[1]; return *this; }
    Vector2f& operator-=(const Vector2f& v) { mV[0] -= v.mV[0]; mV[1] -= v.mV[1]; return *this; }
    Vector2f& operator*=(float f) { mV[0] *= f; mV[1] *= f; return *this; }
    Vector2f& operator/=(float f) { mV[0] /= f; mV[1] /= f; return *this; }
    // Exact comparison with no tolerance.
    bool operator==(const Vector2f& v) const { return mV[0] == v.mV[0] && mV[1] == v.mV[1]; }
    bool operator!=(const Vector2f& v) const { return !(*this == v); }

    float Dot(const Vector2f& v) const { return mV[0] * v.mV[0] + mV[1] * v.mV[1]; }
    float SquareLength() const { return Dot(*this); }
    float Length() const { return std::sqrt(SquareLength()); }
    // Unit vector; a zero vector stays zero.
    Vector2f Normalized() const
    {
        float l = Length();
        // The l > 0 test keeps a zero vector from dividing by zero; e.g. (3,4) has length 5 and
        // becomes (0.6,0.8).
        return l > 0.0f ? *this / l : *this;
    }
    // Normalizes in place and returns *this so calls can be chained.
    Vector2f& Normalize() { *this = Normalized(); return *this; }

private:
    float mV[2];
};

// Lets the scalar stand on the left, as in 2.0f * v.
inline Vector2f operator*(float f, const Vector2f& v) { return v * f; }

// Same arithmetic as Vector2f, plus Cross.
class Vector3f
{
public:
    Vector3f() : mV{0.0f, 0.0f, 0.0f} {}
    Vector3f(float x, float y, float z) : mV{x, y, z} {}

    float& x() { return mV[0]; }
    float& y() { return mV[1]; }
    float& z() { return mV[2]; }
    float x() const { return mV[0]; }
    float y() const { return mV[1]; }
    float z() const { return mV[2]; }
    // i must be 0, 1 or 2; there is no range check.
    float& operator[](int i) { return mV[i]; }
    float operator[](int i) const { return mV[i]; }

    Vector3f operator+(const Vector3f& v) const { return Vector3f(mV[0] + v.mV[0], mV[1] + v.mV[1], mV[2] + v.mV[2]); }
    Vector3f operator-(const Vector3f& v) const { return Vector3f(mV[0] - v.mV[0], mV[1] - v.mV[1], mV[2] - v.mV[2]); }
    Vector3f operator-() const { return Vector3f(-mV[0], -mV[1], -mV[2]); }
    Vector3f operator*(float f) const { return Vector3f(mV[0] * f, mV[1] * f, mV[2] * f); }
    Vector3f operator/(float f) const { return Vector3f(mV[0] / f, mV[1] / f, mV[2] / f); }
    Vector3f& operator+=(const Vector3f& v) { for (int i = 0; i < 3; ++i) mV[i] += v.mV[i]; return *this; }
    Vector3f& operator-=(const Vector3f& v) { for (int i = 0; i < 3; ++i) mV[i] -= v.mV[i]; return *this; }
    Vector3f& operator*=(float f) { for (float& c : mV) c *= f; return *this; }
    Vector3f& operator/=(float f) { for (float& c : mV) c /= f; return *this; }
    bool operator==(const Vector3f& v) const { return mV[0] == v.mV[0] && mV[1] == v.mV[1] && mV[2] == v.mV[2]; }
    bool operator!=(const Vector3f& v) const { return !(*this == v); }

    float Dot(const Vector3f& v) const { return mV[0] * v.mV[0] + mV[1] * v.mV[1] + mV[2] * v.mV[2]; }
    // Right-handed: (1,0,0) cross (0,1,0) gives 0*0-0*1, 0*0-1*0, 1*1-0*0, that is (0,0,1).
    Vector3f Cross(const Vector3f& v) const
    {
        return Vector3f(mV[1] * v.mV[2] - mV[2] * v.mV[1],
                        mV[2] * v.mV[0] - mV[0] * v.mV[2],
                        mV[0] * v.mV[1] - mV[1] * v.mV[0]);
    }
    // Avoids the square root when lengths only need to be compared.
    float SquareLength() const { return Dot(*this); }
    float Length() const { return std::sqrt(SquareLength()); }
    // Unit vector; a zero vector stays zero.
    Vector3f Normalized() const
    {
        float l = Length();
        // E.g. (0,0,2) has length 2 and becomes (0,0,1); a zero vector is returned unchanged.
        return l > 0.0f ? *this / l : *this;
    }
    Vector3f& Normalize() { *this = Normalized(); return *this; }

private:
    float mV[3];
};

inline Vector3f operator*(float f, const Vector3f& v) { return v * f; }

// Components are separated by single spaces, with no brackets and no newline.
inline std::ostream& operator<<(std::ostream& os, const Vector2f& v)
{
    return os << v.x() << " " << v.y();
}

inline std::ostream& operator<<(std::ostream& os, const Vector3f& v)
{
    return os << v.x() << " " << v.y() << " " << v.z();
}

} // namespace salt

#endif
