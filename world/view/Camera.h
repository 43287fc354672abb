#pragma once

#include "engine/core/Matrix.h"
#include "engine/core/Vector.h"

// A look-at camera: position, target, the view matrix built from them and the camera's unit
// axes, which billboards use to face it.
class Camera {
public:
    Camera() = default;
    virtual ~Camera() = default;

    virtual void SetPosition(float x, float y, float z);
    virtual void SetTarget(float x, float y, float z);
    virtual void SetDirection(const Vector& direction, float distance);
    virtual void Update();

    Vector position;
    Vector target;
    Matrix view;
    Vector right;
    Vector up;
    Vector back;
};
