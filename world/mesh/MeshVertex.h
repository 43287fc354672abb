#pragma once

#include "engine/core/Vector.h"

// The vertex of every mesh, world, cache and 3D quad: position, normal, one texture pair.
struct MeshVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    float u = 0.0f, v = 0.0f;

    Vector Position() const { return Vector(x, y, z); }

    // Exact equality of all eight floats: vertex welding must not merge near-misses.
    bool operator==(const MeshVertex& other) const
    {
        return x == other.x && y == other.y && z == other.z && nx == other.nx && ny == other.ny &&
               nz == other.nz && u == other.u && v == other.v;
    }
};

static_assert(sizeof(MeshVertex) == 32, "MeshVertex is stored as 32 bytes in every file");
