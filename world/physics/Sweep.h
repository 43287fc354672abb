#pragma once

#include "engine/core/Vector.h"

// One step's motion as the affectors see it: position and displacement divided by the radii,
// so the body is a unit sphere. The bounds stay in world coordinates and are not refreshed
// between passes.
struct Sweep {
    Vector boundsMin;
    Vector boundsMax;
    Vector position;
    Vector displacement;
    Vector direction;
    float length = 0.0f;
    Vector radii;

    void Set(const Vector& newDisplacement)
    {
        displacement = newDisplacement;
        direction = newDisplacement;
        direction.Normalize();
        length = newDisplacement.Length();
    }
};
