#pragma once

#include "engine/core/MatrixMath.h"

class Graphics;

// The six planes of the current view volume, built from the world, view and projection
// transforms that Graphics last sent.
class Frustum {
public:
    enum { Top, Bottom, Left, Right, Near, Far, PlaneCount };

    explicit Frustum(Graphics* graphics) : graphics(graphics) {}
    virtual ~Frustum() = default;

    void Update();
    // False when the sphere lies wholly outside one plane. The centre is in the coordinates of
    // the world transform the planes were built with.
    bool IsSphereVisible(float x, float y, float z, float radius) const;

    Graphics* graphics;   // not owned
    Plane planes[PlaneCount];
};
