#pragma once

#include "engine/core/Matrix.h"
#include "engine/core/Vector.h"

// A ball's drawn transform: it remembers where the ball is and was, and turns the accumulated
// roll by the distance rolled since the previous rebuild, about the axis that lies in the
// ball's ground plane across its motion.
class OrientedTransform : public Matrix {
public:
    // Gravity modes: 0 along -y, 1 along -x, 2 along +z.
    enum { AxisY = 0, AxisX = 1, AxisZ = 2 };

    OrientedTransform() = default;

    // Rolls by the motion since the previous position, then becomes roll x scale x translation.
    virtual void Rebuild();
    virtual void SetPosition(float x, float y, float z, bool keepPrevious);
    virtual void SetUniformScale(float s);
    virtual void SetScale(float x, float y, float z);

    Vector position;
    Vector previousPosition;
    Matrix rolling;
    Matrix scaleMatrix;
    int axisMode = AxisY;
};
