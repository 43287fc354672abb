/*
 * Holds a triangle as three whole vertices, without shared indices.
 */
#pragma once

#include "world/mesh/MeshVertex.h"

struct MeshTriangle {
    MeshVertex vertices[3];
};

static_assert(sizeof(MeshTriangle) == 96, "MeshTriangle is three vertices");
