#include "game/board/RumbleBoard.h"

#include <algorithm>
#include <cmath>

#include "engine/app/App.h"
#include "engine/graphics/Graphics.h"
#include "game/ball/Ball.h"
#include "game/board/PlayerRecord.h"
#include "world/view/Camera.h"

// The arena's one camera frames every live ball: it looks at a point between the balls and the
// arena's look-at marker, widens while a ball nears the screen's edge and closes in again, never
// nearer than 800, while all of them keep to the middle.

namespace {

const Vector kFramingDirection(1.0f, 1.0f, -1.0f);
const Vector kViewDirection(1.0f, 1.35f, -1.0f);
constexpr float kViewStretch = 1.1f;
// The look-at marker weighs as much as two balls.
constexpr float kLookAtWeight = 2.0f;
// The framed point follows the balls a unit a tick once they are more than two units off it.
constexpr float kTargetSlack = 2.0f;
constexpr float kTargetStep = 1.0f;
constexpr float kWidenStep = 50.0f;
constexpr int kZoomDivisor = 16;
constexpr int kCloseInSteps = 3;
constexpr float kCloseInStep = 2.0f;
// A ball off the screen altogether widens the view faster.
constexpr float kOffScreenMargin = 100.0f;

// Boxes of the virtual 800 x 600 screen.
struct ScreenBox {
    float left, top, right, bottom;
    bool Contains(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
constexpr ScreenBox kInnerBox{200.0f, 200.0f, 600.0f, 400.0f};
constexpr ScreenBox kOuterBox{100.0f, 200.0f, 700.0f, 500.0f};
constexpr ScreenBox kScreen{0.0f, 0.0f, 800.0f, 600.0f};

float StepToward(float value, float goal, float step)
{
    return value < goal ? std::min(value + step, goal) : std::max(value - step, goal);
}

} // namespace

void RumbleBoard::UpdateCamera()
{
    if (!camera)
        return;
    Graphics* graphics = app ? app->graphics : nullptr;
    if (gameOver) {
        camera->SetTarget(framingTarget.x, framingTarget.y, framingTarget.z);
        camera->SetDirection(kFramingDirection, cameraDistance);
        return;
    }
    for (int step = 0; step < std::max(zoomSteps, 1); ++step)
        cameraDistance = StepToward(cameraDistance, wantedDistance, 1.0f);

    // Balls whose player is still in the fight and that have not dropped below the arena.
    auto framed = [this](const Ball* ball) {
        const PlayerRecord* record = ball->HasPlayer() ? RecordOf(ball->playerNumber) : nullptr;
        return !(record && record->stopped) && ball->position.y >= 0.0f;
    };
    float sumX = 0.0f, sumZ = 0.0f;
    int counted = 0;
    for (int i = 0; i < balls.Count(); ++i) {
        const auto* ball = static_cast<const Ball*>(balls.Get(i));
        if (framed(ball)) {
            sumX += ball->position.x;
            sumZ += ball->position.z;
            ++counted;
        }
    }
    const float weight = float(counted) + kLookAtWeight;
    const Vector point((sumX + kLookAtWeight * lookAt.x) / weight, kLookAtWeight * lookAt.y / weight,
                       (sumZ + kLookAtWeight * lookAt.z) / weight);
    Vector toPoint = point - framingTarget;
    const float away = toPoint.Length();
    if (away > kTargetSlack)
        framingTarget += toPoint * (kTargetStep / away);

    camera->SetTarget(framingTarget.x, framingTarget.y, framingTarget.z);
    camera->SetDirection(kFramingDirection, wantedDistance);
    bool anyOutside = false, allInside = true;
    if (graphics) {
        graphics->SetCamera(camera.get());
        graphics->SetWorld(nullptr);
        const float scaleX = app->mouseScaleX > 0.0f ? app->mouseScaleX : 1.0f;
        const float scaleY = app->mouseScaleY > 0.0f ? app->mouseScaleY : 1.0f;
        for (int i = 0; i < balls.Count(); ++i) {
            const auto* ball = static_cast<const Ball*>(balls.Get(i));
            if (!framed(ball) || ball->primedToBreak || ball->respawnHold)
                continue;
            const Vector screen = graphics->Project(ball->position);
            const float x = screen.x / scaleX, y = screen.y / scaleY;
            if (!kInnerBox.Contains(x, y))
                allInside = false;
            if (kOuterBox.Contains(x, y))
                continue;
            anyOutside = true;
            wantedDistance += kWidenStep;
            const float q = kScreen.Contains(x, y) ? 0.0f : kOffScreenMargin;
            const float reach = std::max({q + kOuterBox.left - x, x - (kOuterBox.right - q), y - (kOuterBox.bottom - q)});
            zoomSteps = int(reach) / kZoomDivisor;
        }
    }
    if (!anyOutside)
        wantedDistance = cameraDistance;
    if (allInside) {
        zoomSteps = kCloseInSteps;
        wantedDistance = cameraDistance - kCloseInStep;
    }
    wantedDistance = std::max(wantedDistance, kClosestCamera);

    camera->SetTarget(framingTarget.x, framingTarget.y, framingTarget.z);
    camera->SetDirection(kViewDirection, kViewStretch * cameraDistance);
    if (graphics)
        graphics->SetCamera(camera.get());
}
