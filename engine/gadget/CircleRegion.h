#pragma once

#include "engine/gadget/MouseRegion.h"

// A round mouse region; a point on the rim is outside.
class CircleRegion : public MouseRegion {
public:
    CircleRegion() = default;
    CircleRegion(int centerX, int centerY, int radius) : centerX(centerX), centerY(centerY), radius(radius) {}

    bool HitTest(int x, int y) override;

    int centerX = 0;
    int centerY = 0;
    int radius = 0;
};
