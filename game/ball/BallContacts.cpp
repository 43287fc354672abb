// What the contacts of a ball's physics step do to it: landings, bumps and squashes with other
// balls, priming by a long flight, the floor's up vector, and the gravity law that follows.
#include "game/ball/Ball.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/audio/Sound.h"
#include "engine/core/MathHelper.h"
#include "engine/graphics/Graphics.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/PlayerRecord.h"
#include "game/board/GlobalResources.h"
#include "world/level/MeshCollision.h"
#include "world/physics/RayCast.h"

namespace {

constexpr float kOffScreenMargin = 50.0f;
// A ball that fell past the course's limit and is still airborne after this long is finished
// even on screen: falling along the view it would otherwise never leave the screen.
constexpr float kLostFallSeconds = 3.0f;
constexpr float kPrimeSeconds = 1.0f;
constexpr float kLoseFloorSeconds = 0.2f;
constexpr float kHighFallCheckSeconds = 0.03f;
constexpr float kHighFallCountSeconds = 0.1f;
constexpr int kSquashBonus[] = {250, 500, 1000};   // by difficulty
constexpr float kSquashRatio = 0.7f;
constexpr float kBumpScale = 0.025f;
constexpr float kMinBump = 3.0f;

float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

void Ball::FirstContactWalk(TickStep& step)
{
    // A reaction may push or break other balls, never add contacts to this body; walk a copy
    // all the same, so a reaction that moves the body cannot pull the list away.
    const std::vector<Contact> contacts = body->contacts;
    for (const Contact& contact : contacts) {
        const bool fromLevel = contact.affector == step.levelAffector;
        if (!fromLevel && contact.affector != step.ballAffector)
            continue;
        if (fromLevel && contact.kind == ContactTouch) {
            if (HasPlayer() && reports)
                lastGround = position;
        } else if (fromLevel && contact.kind == ContactImpact) {
            if (highFallCounter >= 2 && !primedToBreak)
                GetDizzy();
            if (primedToBreak) {
                const Vector& v = body->velocity;
                const bool notAlongGravity =
                    gravityMode == 1 ? v.x <= 0.0f : gravityMode == 2 ? v.z >= 0.0f : v.y >= 0.0f;
                if (notAlongGravity)
                    Break();
            }
            step.levelImpact = true;
        } else if (!fromLevel && contact.kind == ContactImpact && contact.other) {
            Bump(static_cast<Ball*>(static_cast<PhysicsBall*>(contact.other)), contact);
        }
    }
}

void Ball::Bump(Ball* other, const Contact& contact)
{
    Vector d = (position - other->position) * kBumpScale;
    if (d.Length() < kMinBump)
        d.SetLength(kMinBump); // coinciding centres stay at zero
    other->Push(-d, 1.0f);
    Push(d, 1.0f);

    Vector gravity = body->gravityDirection;
    gravity.Normalize();
    const float q = Dot(gravity, contact.normal);
    const float impact = contact.velocityAtImpact.Length();
    if (Sound* collide = host ? host->resources->soundCollide : nullptr) {
        if (q > -0.5f && q < 0.5f) { // from the side
            const float m = std::min(std::fabs(contact.directness) * (impact / 25.0f + 0.5f), 1.0f);
            collide->PlayAt(position.x, position.y, position.z, m);
        } else if (impact > 2.0f) {
            collide->PlayAt(position.x, position.y, position.z, impact * 0.1f);
        }
    }

    Ball* squasher = nullptr;
    Ball* squashed = nullptr;
    if (radius * kSquashRatio > other->radius) {
        squasher = this;
        squashed = other;
    } else if (radius < other->radius * kSquashRatio) {
        squasher = other;
        squashed = this;
    }
    if (!squashed)
        return;
    // A ball already broken this tick (by this ball's last contact, say, or in its own step
    // against this one) is not squashed, nor paid for, again.
    const bool alreadyOut = squashed->finished;
    squashed->Break();
    if (alreadyOut)
        return;
    if (PlayerRecord* record = board ? board->RecordOf(squasher->playerNumber) : nullptr) {
        const int bonus = kSquashBonus[host ? std::clamp(host->difficulty, 0, 2) : 1];
        char text[16];
        std::snprintf(text, sizeof text, "+%d", bonus);
        squasher->SetPopupText(text);
        record->score += float(bonus);
    }
}

void Ball::SecondContactWalk(TickStep& step)
{
    const Vector& gravity = body->gravityDirection;
    for (const Contact& contact : body->contacts) {
        if (contact.kind == ContactAirborne) {
            AirborneRecord(contact);
            continue;
        }
        if (contact.affector != step.levelAffector || (contact.kind != ContactTouch && contact.kind != ContactImpact))
            continue;

        // The first touch or impact with the level ends the walk.
        step.levelContact = true;
        const Vector& push = step.pushTaken;
        Vector t = push - contact.normal * Dot(push, contact.normal);
        t.Normalize();
        step.uphill = Dot(t, gravity) < -0.01f;
        rollVolume = std::min((position - step.newPosition).Length(), 8.0f) / 8.0f;
        if (contact.kind == ContactTouch && !step.levelImpact && !step.uphill) {
            // Rolling on: the ball's up follows the floor, and without a horizontal push it
            // keeps the speed it had along the floor.
            Vector n = contact.normal;
            if (contact.mesh && contact.mesh->transform)
                n = GlobalObjects::TheMathHelper().RotateVector(n, contact.mesh->transform->Data());
            const Vector w = step.velocityBefore - n * Dot(step.velocityBefore, n);
            const float wLength = w.Length();
            if (body->velocity.Length() >= wLength && wLength * wLength > 3.0f) {
                upVector = n;
                if (push.x + push.z == 0.0f)
                    body->velocity = w;
            }
        }
        break;
    }
}

void Ball::AirborneRecord(const Contact& contact)
{
    const float airborne = contact.airborneTime;
    if (airborne > kLoseFloorSeconds) {
        upVector = Vector(0.0f, 1.0f, 0.0f);
        rollVolume *= 0.75f;
    }
    if (airborne > kPrimeSeconds && !shrunk) {
        primedToBreak = true;
        if (board)
            board->AimCamera(this, true);
        if (Graphics* graphics = host && host->app ? host->app->graphics : nullptr) {
            // The projection carries the viewport's place on the screen, so the bounds are the
            // screen's, not the view's.
            const Vector screen = graphics->Project(position);
            const float w = graphics->width > 0 ? float(graphics->width) : graphics->viewportWidth;
            const float h = graphics->height > 0 ? float(graphics->height) : graphics->viewportHeight;
            if (screen.x < -kOffScreenMargin || screen.y < -kOffScreenMargin || screen.x > w + kOffScreenMargin ||
                screen.y > h + kOffScreenMargin)
                finished = true;
        }
        if (!reports && airborne > kLostFallSeconds)
            finished = true;
    }
    const Vector& gravity = body->gravityDirection;
    if (HasPlayer() && highFallCounter == 0 && fallImmunityTicks == 0 && airborne >= kHighFallCheckSeconds && board &&
        board->levelCollision) {
        const Vector from = position - gravity * (radius * 0.5f);
        const Vector hit = RayCast(board->levelCollision, from, gravity, radius * 1.5f);
        if ((hit - position).Length() > 3.0f * radius)
            ++highFallCounter;
    }
    if (highFallCounter != 0 && !shrunk && airborne >= kHighFallCountSeconds)
        ++highFallCounter;
}

void Ball::ApplyGravity(const TickStep& step)
{
    float k = body->gravityStrength * radius / kGravityPerAcceleration;
    if (fadingOut) {
        k = gravityCap;
    } else if (!step.uphill || !step.levelContact) {
        k = k * 1.5f * gravityFactor;
        if (k > gravityCap) {
            k = shrunk ? gravityCap * 0.25f : gravityCap;
            struggling = false;
        }
    } else {
        // Pushing uphill eases gravity; without a horizontal push the rodent struggles.
        k = k * 0.5f * gravityFactor;
        if (step.pushTaken.x + step.pushTaken.z != 0.0f) {
            k = std::max(k, 1.25f);
        } else if (k < 0.25f) {
            k = 0.25f;
            struggling = true;
        }
    }
    body->SetGravityStrength(k * kGravityPerAcceleration / radius);
}
