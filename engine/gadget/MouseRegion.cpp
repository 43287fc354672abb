/*
 * Hit-tests a half-open rectangle: left and top edges are inside, right and bottom edges outside.
 */
#include "engine/gadget/MouseRegion.h"

bool MouseRegion::HitTest(int px, int py)
{
    const float fx = static_cast<float>(px);
    const float fy = static_cast<float>(py);
    return fx >= x && fy >= y && fx < x + width && fy < y + height;
}
