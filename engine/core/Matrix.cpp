/*
 * Builds a transform step by step: most operations fill a local array with a MatrixMath helper and
 * let Append multiply it onto the right of m, while Multiply and MultiplyRaw put the given matrix
 * on the left.
 */
#include "engine/core/Matrix.h"

#include "engine/core/MathHelper.h"
#include "engine/core/MatrixMath.h"
#include "engine/core/Vector.h"

Matrix::Matrix()
{
    MatrixIdentity(m);
}

void Matrix::Append(const float* other)
{
    MatrixMultiply(m, m, other);
}

void Matrix::Identity()
{
    MatrixIdentity(m);
}

void Matrix::Translate(float x, float y, float z)
{
    float t[16];
    MatrixTranslation(t, x, y, z);
    Append(t);
}

void Matrix::Multiply(const Matrix& other)
{
    MatrixMultiply(m, other.m, m);
}

void Matrix::MultiplyRaw(const float* values)
{
    MatrixMultiply(m, values, m);
}

void Matrix::ScaleUniform(float s)
{
    Scale(s, s, s);
}

void Matrix::Scale(float x, float y, float z)
{
    float s[16];
    MatrixScaling(s, x, y, z);
    Append(s);
}

void Matrix::FaceDirection(float dx, float dy, float dz)
{
    float view[16];
    // The inverse of a view from the origin turns view axes back into world axes, so local z lands
    // on -d; a zero direction gives the identity.
    MatrixLookAtLH(view, Vector(0.0f, 0.0f, 0.0f), Vector(-dx, -dy, -dz), Vector(0.0f, 1.0f, 0.0f));
    float facing[16];
    MatrixInverse(facing, view);
    Append(facing);
}

void Matrix::RotateY(float degrees)
{
    float r[16];
    MatrixRotationY(r, RotationRadians(degrees));
    Append(r);
}

void Matrix::RotateX(float degrees)
{
    float r[16];
    MatrixRotationX(r, RotationRadians(degrees));
    Append(r);
}

void Matrix::RotateZ(float degrees)
{
    float r[16];
    MatrixRotationZ(r, RotationRadians(degrees));
    Append(r);
}

void Matrix::Flatten()
{
    // The normal comes out as (0, 1, 0). Point (2, 1, 0) becomes (-2, 0, 0, -2), which is (1, 0,
    // 0) once divided by w.
    Plane ground = PlaneFromPoints(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 0.0f, 1.0f), Vector(1.0f, 0.0f, 0.0f));
    float shadow[16];
    MatrixShadow(shadow, 0.0f, -1.0f, 0.0f, 1.0f, ground);
    Append(shadow);
}
