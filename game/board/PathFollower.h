#pragma once

#include "engine/core/Vector.h"

class PathSpline;

// Keeps the parameter of a path that lies nearest a moving point, searching a little around
// the last one each tick; the first search after a reset walks as far as it has to.
class PathFollower {
public:
    PathFollower() = default;
    explicit PathFollower(const PathSpline* path) : path(path) {}
    virtual ~PathFollower() = default;

    void Reset();
    // The path at t, in the horizontal plane (y = 0).
    Vector Position() const;
    // Moves t toward the path point nearest (x, z); t stays within 0 .. n - 1.
    void Track(float x, float y, float z);

    const PathSpline* path = nullptr;   // not owned
    float t = 0.0f;
    bool firstPass = true;
};
