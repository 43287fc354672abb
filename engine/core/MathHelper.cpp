#include "engine/core/MathHelper.h"

#include <cmath>

float MathHelper::Heading(float x1, float y1, float x2, float y2) const
{
    float dx = x2 - x1;
    float dy = y2 - y1;
    if (dy == 0.0f) {
        return dx > 0.0f ? 90.0f : 270.0f;
    }
    float r = std::fabs(std::atan(dx / dy) * 180.0f / pi);
    if (dx >= 0.0f && dy < 0.0f) {
        return r;
    }
    if (dx < 0.0f && dy < 0.0f) {
        return 360.0f - r;
    }
    if (dx >= 0.0f && dy > 0.0f) {
        return 180.0f - r;
    }
    return 180.0f + r;
}

int MathHelper::TurnDirection(int from, int to) const
{
    constexpr int kFullTurn = 360;
    if (from >= 0 && from < kFullTurn && to >= 0 && to < kFullTurn) {
        // Both on the circle: turning up takes (to - from) mod 360 steps, turning down the rest
        // of the turn; on a tie up comes first.
        const int upSteps = (to - from + kFullTurn) % kFullTurn;
        return upSteps <= kFullTurn - upSteps ? 1 : -1;
    }
    // Off the circle the steps only wrap at 0 and 359 themselves: walk them.
    int up = from;
    int down = from;
    for (int step = 0; step < kFullTurn; ++step) {
        if (up == to) {
            return 1;
        }
        if (down == to) {
            return -1;
        }
        up = up == 359 ? 0 : up + 1;
        down = down == 0 ? 359 : down - 1;
    }
    return 0;
}

float MathHelper::Distance(const Vector& a, const Vector& b) const
{
    return (b - a).Length();
}

Vector MathHelper::RotateVector(const Vector& v, const float* matrix) const
{
    return Vector(v.x * matrix[0] + v.y * matrix[4] + v.z * matrix[8],
                  v.x * matrix[1] + v.y * matrix[5] + v.z * matrix[9],
                  v.x * matrix[2] + v.y * matrix[6] + v.z * matrix[10]);
}
