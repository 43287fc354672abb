#include "game/ball/OrientedTransform.h"

#include "engine/core/MathHelper.h"
#include "engine/core/MatrixMath.h"

namespace {

// Two degrees of roll per unit rolled.
constexpr float kRollRadiansPerUnit = 2.0f * kRadiansPerDegree;

struct AxisTurn {
    int axis;        // 0 x, 1 y, 2 z
    float degrees;
};

// How the ground-plane motion is turned into the roll axis, by gravity mode.
constexpr AxisTurn kRollAxisTurns[] = {
    {1, 90.0f},    // gravity -y: turn about y
    {0, 90.0f},    // gravity -x: turn about x
    {2, -90.0f},   // gravity +z: turn about z
};

} // namespace

void OrientedTransform::Rebuild()
{
    Vector d = position - previousPosition;
    int mode = axisMode >= AxisY && axisMode <= AxisZ ? axisMode : AxisY;
    switch (mode) {
    case AxisY: d.y = 0.0f; break;
    case AxisX: d.x = 0.0f; break;
    default: d.z = 0.0f; break;
    }

    // Motion only along gravity (a fall) has no roll axis: the roll so far stays as it is.
    float distance = d.Length();
    if (distance > 0.0f) {
        const AxisTurn& turn = kRollAxisTurns[mode];
        Matrix quarter;
        if (turn.axis == 0)
            quarter.RotateX(turn.degrees);
        else if (turn.axis == 1)
            quarter.RotateY(turn.degrees);
        else
            quarter.RotateZ(turn.degrees);
        Vector axis = Vec3TransformNormal(d, quarter.m);

        float step[16];
        MatrixRotationAxis(step, axis, distance * kRollRadiansPerUnit);
        MatrixMultiply(rolling.m, rolling.m, step);
    }
    // The motion is rolled once: a rebuild with no move in between (a paused board drawn again)
    // keeps the orientation.
    previousPosition = position;

    Identity();
    Multiply(scaleMatrix);
    Translate(position.x, position.y, position.z);
    MultiplyRaw(rolling.m);
}

void OrientedTransform::SetPosition(float x, float y, float z, bool keepPrevious)
{
    if (keepPrevious)
        previousPosition = position;
    position = Vector(x, y, z);
}

void OrientedTransform::SetUniformScale(float s)
{
    SetScale(s, s, s);
}

void OrientedTransform::SetScale(float x, float y, float z)
{
    MatrixScaling(scaleMatrix.m, x, y, z);
}
