/*
 * Compares a point's distance from the centre with the radius, squaring in 64 bits.
 */
#include "engine/gadget/CircleRegion.h"

#include <cmath>

bool CircleRegion::HitTest(int px, int py)
{
    const long long dx = px - centerX;
    const long long dy = py - centerY;
    return std::sqrt(static_cast<double>(dx * dx + dy * dy)) < radius;
}
