#pragma once

#include "engine/core/Vector.h"

// Degrees to radians. The matrix rotations take pi as the float nearest to it (3.1415927);
// MathHelper keeps the float just below. Both give the same factor pi / 180.
inline constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;

// degrees x pi / 180 with the rotations' pi, multiplied and then divided, as the matrix
// rotations turn their angles.
constexpr float RotationRadians(float degrees) { return degrees * 3.1415927f / 180.0f; }

// Angle and distance helpers; the game keeps one global instance.
class MathHelper {
public:
    static constexpr float kPi = 3.1415925f;
    // The float just below pi; headings are measured with it.
    float pi = kPi;

    // degrees x pi / 180 with this helper's pi, multiplied and then divided.
    static constexpr float Radians(float degrees) { return degrees * kPi / 180.0f; }

    MathHelper() = default;
    virtual ~MathHelper() = default;

    // Compass direction in degrees from point 1 to point 2: 0 along -y, 90 along +x, 180 along +y.
    float Heading(float x1, float y1, float x2, float y2) const;
    // +1 when turning up from `from` reaches `to` no later than turning down, -1 when down is
    // sooner, 0 when `to` is never reached (outside 0-359).
    int TurnDirection(int from, int to) const;
    float Distance(const Vector& a, const Vector& b) const;
    // The vector times the upper-left 3x3 of a 16-float matrix (no translation).
    Vector RotateVector(const Vector& v, const float* matrix) const;
};
