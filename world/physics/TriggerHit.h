#pragma once

#include "engine/core/Vector.h"

class MeshCollision;
class MeshPart;

// A touched "N:" or "E:" part. Point and normal stay in the sweep's scaled space (world
// coordinates divided by the body's radii).
struct TriggerHit {
    MeshCollision* mesh = nullptr;
    MeshPart* part = nullptr;
    Vector point;
    Vector normal;
};
