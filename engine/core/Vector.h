#pragma once

#include <cmath>

// A 3D point or direction, copied by value.
class Vector {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector() = default;
    Vector(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    Vector operator-() const { return Vector(-x, -y, -z); }
    Vector operator-(const Vector& other) const { return Vector(x - other.x, y - other.y, z - other.z); }
    Vector operator+(const Vector& other) const { return Vector(x + other.x, y + other.y, z + other.z); }
    Vector operator*(float factor) const { return Vector(x * factor, y * factor, z * factor); }

    Vector& operator+=(const Vector& other) { x += other.x; y += other.y; z += other.z; return *this; }
    Vector& operator-=(const Vector& other) { x -= other.x; y -= other.y; z -= other.z; return *this; }
    Vector& operator*=(float factor) { x *= factor; y *= factor; z *= factor; return *this; }

    bool operator==(const Vector& other) const { return x == other.x && y == other.y && z == other.z; }
    bool operator!=(const Vector& other) const { return !(*this == other); }

    // The sum stays in single precision; a non-positive sum (zero, or NaN) counts as length 0.
    float Length() const
    {
        float sum = x * x + y * y + z * z;
        return sum > 0.0f ? std::sqrt(sum) : 0.0f;
    }

    // A zero vector stays zero instead of becoming NaN.
    void Normalize()
    {
        float length = Length();
        float factor = length == 0.0f ? 0.0f : 1.0f / length;
        x *= factor;
        y *= factor;
        z *= factor;
    }

    void SetLength(float newLength)
    {
        float length = Length();
        float factor = length == 0.0f ? 0.0f : newLength / length;
        x *= factor;
        y *= factor;
        z *= factor;
    }
};
