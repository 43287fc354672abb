#include "world/view/Camera.h"

#include "engine/core/MatrixMath.h"

namespace {

Vector Unit(Vector v)
{
    v.Normalize();
    return v;
}

} // namespace

void Camera::SetPosition(float x, float y, float z)
{
    position = Vector(x, y, z);
    Update();
}

void Camera::SetTarget(float x, float y, float z)
{
    target = Vector(x, y, z);
    Update();
}

void Camera::SetDirection(const Vector& direction, float distance)
{
    position = target + Unit(direction) * distance;
    Update();
}

void Camera::Update()
{
    // A view straight up or down has no defined right axis; the look-at picks another up then.
    MatrixLookAtLH(view.m, position, target, Vector(0.0f, 1.0f, 0.0f));
    right = Unit(Vector(view.At(1, 1), view.At(2, 1), view.At(3, 1)));
    up = Unit(Vector(view.At(1, 2), view.At(2, 2), view.At(3, 2)));
    back = Unit(position - target);
}
