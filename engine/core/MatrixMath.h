#pragma once

#include "engine/core/Vector.h"

// Row-vector, left-handed 4x4 math on 16-float arrays (row by row, the Matrix layout), with
// depth from 0 (near) to 1 (far) after projection. Output arrays may alias the inputs.
// Degenerate inputs never produce NaN: each function says what it gives instead.

// A plane a x + b y + c z + d = 0.
struct Plane {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
};

// The screen rectangle and depth range points are projected into, in pixels.
struct ScreenViewport {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

float Vec3Dot(const Vector& a, const Vector& b);
Vector Vec3Cross(const Vector& a, const Vector& b);
// (v, 1) x m divided by the resulting w; when w is 0 the division is skipped.
Vector Vec3TransformCoord(const Vector& v, const float* m);
// (v, 0) x m: directions, no translation.
Vector Vec3TransformNormal(const Vector& v, const float* m);

void MatrixIdentity(float* out);
// out = a x b (a acts first on row vectors).
void MatrixMultiply(float* out, const float* a, const float* b);
// One element (row and column counted from 0) of a x b, summed as MatrixMultiply sums it.
inline float MatrixProductElement(const float* a, const float* b, int row, int column)
{
    return a[row * 4 + 0] * b[0 * 4 + column] + a[row * 4 + 1] * b[1 * 4 + column] +
           a[row * 4 + 2] * b[2 * 4 + column] + a[row * 4 + 3] * b[3 * 4 + column];
}
void MatrixTranslation(float* out, float x, float y, float z);
void MatrixScaling(float* out, float x, float y, float z);
void MatrixRotationX(float* out, float radians);
void MatrixRotationY(float* out, float radians);
void MatrixRotationZ(float* out, float radians);
// Rotation about an arbitrary axis (normalised here); a zero axis gives the identity.
void MatrixRotationAxis(float* out, const Vector& axis, float radians);
// Left-handed view matrix looking from eye toward at. When eye and at coincide the view looks
// along +z; when up is parallel to the view direction (or zero) +z, then +x, stands in for it.
void MatrixLookAtLH(float* out, const Vector& eye, const Vector& at, const Vector& up);
// Returns false for a singular (or non-finite) matrix, and then out is the identity.
bool MatrixInverse(float* out, const float* m);
float MatrixDeterminant(const float* m);
// Flattens geometry onto the plane as seen from the light (x, y, z, w): w = 0 is a direction,
// w = 1 a point. The plane is normalised first; a plane without a normal gives the zero matrix.
void MatrixShadow(float* out, float lightX, float lightY, float lightZ, float lightW, const Plane& plane);

// The plane through three points, normal = unit((p2 - p1) x (p3 - p1)). Collinear points give
// the plane (0, 0, 0, 0), which every intersection treats as parallel.
Plane PlaneFromPoints(const Vector& p1, const Vector& p2, const Vector& p3);
// Scales (a, b, c) to unit length; a plane without a normal stays (0, 0, 0, 0).
Plane PlaneNormalize(const Plane& plane);
float PlaneDotCoord(const Plane& plane, const Vector& v);
// Where the line through p1 and p2 meets the plane. Returns false when the line is parallel to
// the plane (or p1 = p2), and then out is p1.
bool PlaneIntersectLine(Vector& out, const Plane& plane, const Vector& p1, const Vector& p2);

// World point to screen pixels and depth. A null matrix counts as the identity.
Vector Vec3Project(const Vector& v, const ScreenViewport& viewport, const float* projection,
                   const float* view, const float* world);
// Screen pixels and depth back to a world point. An empty viewport side or depth range maps to
// its centre/near value, and a singular transform is taken as the identity.
Vector Vec3Unproject(const Vector& v, const ScreenViewport& viewport, const float* projection,
                     const float* view, const float* world);
