#pragma once

#include "engine/core/Vector.h"

class MeshCollision;

// Where a sphere of the given radius, sent from origin along direction, first touches the
// mesh; the end of its travel (at most 994.45 units) when it touches nothing.
Vector RayCast(MeshCollision* mesh, const Vector& origin, const Vector& direction, float radius);
