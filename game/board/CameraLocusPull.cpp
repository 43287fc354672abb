/*
 * Shortens the distance from locus to target along the same direction, easing only the part beyond
 * 50 units.
 */
#include "game/board/CameraLocusPull.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.1415925f;
constexpr float kFreeDistance = 50.0f;
constexpr float kFarDistance = 700.0f;
constexpr float kEaseSpan = 650.0f;

} // namespace

Vector CameraLocusPull(const Vector& locusPoint, const Vector& target)
{
    Vector v = target - locusPoint;
    float a = v.Length();
    if (a > kFreeDistance) {
        float e = std::min(a, kFarDistance) - kFreeDistance;
        // At distance 375, e is 325 and the sine about 0.707, giving roughly 260.
        float eased = (e + kFreeDistance) - std::sin(e / kEaseSpan * 90.0f * kPi / 180.0f) * e / 2.0f;
        v.SetLength(eased);
    }
    return locusPoint + v;
}
