#include "game/board/Board.h"

#include <algorithm>
#include <cmath>

#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/core/MathHelper.h"
#include "engine/core/Random.h"
#include "engine/graphics/Graphics.h"
#include "game/ball/Ball.h"
#include "world/view/Camera.h"

// The race camera: a fixed heading and distance above a point that follows the ball, pulled
// toward the level's camera locus where it has one.

namespace {

// Within this distance of the locus the look-at point is the ball's own.
constexpr float kFreeDistance = 50.0f;
// Beyond this the pull no longer grows: the look-at point stays 375 units from the locus.
constexpr float kFarDistance = 700.0f;
constexpr float kEaseSpan = 650.0f;
constexpr int kShakeRange = 50;   // -49..49
constexpr float kCameraHeight = 0.9f;

// The look-at point for a target seen from a point of the locus: the distance between them
// grows more slowly than the target's, smoothly from 50 units on.
Vector PullTowardLocus(const Vector& locusPoint, const Vector& target)
{
    Vector v = target - locusPoint;
    float a = v.Length();
    if (a > kFreeDistance) {
        float e = std::min(a, kFarDistance) - kFreeDistance;
        v.SetLength((e + kFreeDistance) - std::sin(e / kEaseSpan * 90.0f * kRadiansPerDegree) * e / 2.0f);
    }
    return locusPoint + v;
}

} // namespace

void Board::AimCamera(Ball* ball, bool useLocus)
{
    if (!camera || !ball)
        return;
    Vector target = ball->followPoint + cameraOffset;
    if (cameraLocus && useLocus) {
        Vector pulled = PullTowardLocus(locusFollower.Position(), target);
        ball->UpdateCameraTarget(pulled.x, pulled.y, pulled.z);
        target = ball->cameraTarget;
    }
    if (ball->shakeTicks > 0) {
        Random& random = GlobalObjects::TheRandom();
        target.z += float(random.Get(kShakeRange, true));
        target.y += float(random.Get(kShakeRange, true));
        target.x += float(random.Get(kShakeRange, true));
    }
    camera->SetTarget(target.x, target.y, target.z);
    float h = MathHelper::Radians(cameraHeading);
    camera->SetDirection(Vector(std::sin(h), kCameraHeight, std::cos(h)), cameraDistance);
    if (app && app->graphics)
        app->graphics->SetCamera(camera.get());
}
