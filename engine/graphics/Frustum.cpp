/*
 * Extracts the view volume's planes from the combined world, view and projection matrix and tests
 * spheres against them. Update must run after each change to one of those matrices, or the test
 * uses old planes.
 */
#include "engine/graphics/Frustum.h"

#include "engine/graphics/Graphics.h"

void Frustum::Update() {
    float worldView[16], m[16];
    MatrixMultiply(worldView, graphics->world, graphics->view);
    MatrixMultiply(m, worldView, graphics->projection);
    // Element (row r, column c), both from 1.
    auto e = [&m](int r, int c) { return m[(r - 1) * 4 + (c - 1)]; };
    auto combine = [&](int column, float sign) {
        return Plane{e(1, 4) + sign * e(1, column), e(2, 4) + sign * e(2, column), e(3, 4) + sign * e(3, column),
                     e(4, 4) + sign * e(4, column)};
    };
    planes[Top] = combine(2, -1.0f);
    planes[Bottom] = combine(2, 1.0f);
    planes[Left] = combine(1, 1.0f);
    planes[Right] = combine(1, -1.0f);
    planes[Near] = combine(3, 1.0f);
    planes[Far] = combine(3, -1.0f);
    // Unit normals make the plane equation give a true distance, which is what the radius is
    // compared with.
    for (Plane& plane : planes) plane = PlaneNormalize(plane);
}

bool Frustum::IsSphereVisible(float x, float y, float z, float radius) const {
    // A sphere near a corner of the volume can pass though it lies outside, so true means possibly
    // visible.
    for (const Plane& plane : planes)
        if (plane.a * x + plane.b * y + plane.c * z + plane.d < -radius) return false;
    return true;
}
