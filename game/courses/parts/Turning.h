#pragma once

#include "engine/core/Matrix.h"
#include "engine/core/MatrixMath.h"
#include "engine/core/Vector.h"

// Rotations of points and directions about one axis through a centre, in degrees.
enum class Axis { X, Y, Z };

inline Matrix RotationAbout(Axis axis, float degrees)
{
    Matrix turn;
    switch (axis) {
    case Axis::X: turn.RotateX(degrees); break;
    case Axis::Y: turn.RotateY(degrees); break;
    case Axis::Z: turn.RotateZ(degrees); break;
    }
    return turn;
}

// p's offset from the centre turned, and the centre added back.
inline Vector TurnedAbout(const Vector& p, const Vector& centre, Axis axis, float degrees)
{
    return centre + Vec3TransformNormal(p - centre, RotationAbout(axis, degrees).Data());
}
