/*
 * Runs a ball that flies on by itself after launch. Each Update sets up the collisions, lifts a
 * slow ball to the minimum speed, moves it, hands its trigger hits to the board and then fades it
 * if due. The shared state is fade: at exactly 1 the ball collides and is drawn opaque, and below
 * 1 it passes through everything until it is finished at 0.
 */
#include "game/ball/LaunchedBall.h"

#include <cmath>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/GlobalResources.h"
#include "world/physics/BallAffector.h"
#include "world/physics/MeshAffector.h"

namespace {

constexpr float kAcceleration = 5.0f;
constexpr float kChromeScale = 1.33f;
constexpr float kShadowLift = 12.0f;
constexpr float kBrokenFade = 0.99f;

} // namespace

LaunchedBall::LaunchedBall(Board* board) : Ball(board)
{
    body->recordContacts = false;
    // Update counts down before it tests, so the level starts to collide on the 50th Update; other
    // balls collide from the first.
    noCollideTicks = kLaunchNoCollideTicks;
}

void LaunchedBall::Update()
{
    if (noCollideTicks > 0)
        --noCollideTicks;
    body->ClearAffectors();
    body->speedCap = speedCap;
    const Vector pushTaken = push;
    push = Vector();

    List noMeshes;
    MeshAffector level(board ? &board->collisionMeshes : &noMeshes);
    BallAffector others(board ? &board->balls : &noMeshes);
    level.response = response;
    level.landingTicks = kLandingTicks;
    others.bounce = bounce;
    if (noCollideTicks < 1 && fade == 1.0f)
        body->AddAffector(&level);
    if (!fadingOut && fade == 1.0f)
        body->AddAffector(&others);

    body->radius = radius;
    Vector& v = body->velocity;
    const float speed = v.Length();
    // A velocity of (1, 0, 0) becomes (3, 0, 0). A ball at rest is left alone, having no direction
    // to scale, and so is one moving fast along y.
    if (std::fabs(v.y) < 1.0f && speed < kMinimumSpeed && speed > 0.0f)
        v.SetLength(kMinimumSpeed);
    previousPosition = position;
    Vector newPosition = body->Move(position, pushTaken, Vector(radius, radius, radius), kStepSeconds);
    if (stuck || fadingIn)
        newPosition = position;
    body->ClearAffectors();

    if (!fadingOut && board) {
        // Works on a copy, so a board event that changes the body's hits cannot upset the loop.
        const std::vector<TriggerHit> hits = body->triggerHits;
        for (const TriggerHit& hit : hits)
            board->OnBallEvent(this, hit);
    }
    body->SetGravityStrength(kAcceleration * kGravityPerAcceleration / radius);

    position = newPosition;
    UpdateSortKey();
    if (fade != 1.0f || !reports) {
        fade -= kFadePerTick;
        if (fade <= 0.0f)
            finished = true;
    }
}

// Starts the fade instead of shattering: from 0.99, at 0.02 a tick, the ball is finished on the
// 50th Update. A second call does not restart it.
void LaunchedBall::Break()
{
    if (fade == 1.0f)
        fade = kBrokenFade;
}

void LaunchedBall::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    const bool fading = fade != 1.0f;
    if (fading)
        graphics->SetTintAlpha(fade);
    graphics->SetDepthWrite(false);
    if (Sprite* chrome = host ? host->resources->chromeSprite : nullptr)
        chrome->DrawBillboard(position.x, position.y, position.z, kChromeScale, nullptr);
    graphics->SetDepthWrite(true);
    if (fading)
        graphics->tint = false;
    frameStamp = graphics->frameCounter;
}

void LaunchedBall::DrawShadow(Graphics* graphics)
{
    Sprite* shadow = host ? host->resources->chromeShadowSprite : nullptr;
    // With a shadowHeight of 100 the shadow is drawn at 112, and only while the ball's centre is
    // above that.
    if (!graphics || !shadow || !hasShadowHeight || position.y <= shadowHeight + kShadowLift)
        return;
    shadow->DrawBillboard(position.x, shadowHeight + kShadowLift, position.z, 1.0f, nullptr);
}
