/*
 * Scans the level's markers once per kind of object, builds what a marker's name calls for and
 * registers it with the board. The placing methods do nothing without a level world, and they
 * differ in how strictly a name must match. Two further methods answer trigger hits: one marks the
 * touched secret as found, the other searches mouseTraps, filled during placement, for the trap
 * that owns the hit mesh.
 */
#include "game/board/Board.h"

#include <cstdlib>
#include <strings.h>

#include "engine/audio/Sound.h"
#include "game/ball/BadBall.h"
#include "game/board/BoardHost.h"
#include "game/board/GlobalResources.h"
#include "game/board/NameMatch.h"
#include "game/objects/MouseTrap.h"
#include "game/objects/SecretObject.h"
#include "game/objects/Sign.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/physics/TriggerHit.h"

// The level objects every board places from its markers: enemy balls, mouse traps, secrets
// and pop-up signs, and the trigger reactions that reach them.

namespace {

// Added to x and z only: a marker at x 100, z 40 puts the ball at 105 and 45, while its home stays
// on the marker itself.
constexpr float kBadBallOffset = 5.0f;
constexpr float kResizedSpeedCap = 3.0f;

// A BADBALL marker's tag pairs, read as whole numbers.
void ApplyBadBallTags(BadBall& ball, const std::string& name)
{
    ForEachTag(name, [&ball](const char* tag, const char* text) {
        // atoi drops fractions and yields 0 for text that does not start with a number, so "12.7"
        // becomes 12 and "big" becomes 0.
        const float value = float(std::atoi(text));
        if (strcasecmp(tag, "CHASE") == 0) {
            ball.chaseDistance = value;
        } else if (strcasecmp(tag, "HOME") == 0) {
            ball.homeDistance = value;
        } else if (strcasecmp(tag, "SIZE") == 0) {
            ball.radius = value;
            // A size tag brings more than a radius: the speed cap, bounce and shrunk flag change
            // with it, even when the given size equals the old one.
            ball.speedCap = kResizedSpeedCap;
            ball.bounce = 0.0f;
            ball.shrunk = true;
        } else if (strcasecmp(tag, "SPINDISTANCE") == 0) {
            ball.spinDistance = value;
        }
        return true;
    });
}

} // namespace

void Board::PlaceBadBalls()
{
    if (!levelWorld)
        return;
    for (auto& marker : levelWorld->data->markers) {
        if (!Matches(marker->name, "BADBALL", Match::Prefix))
            continue;
        auto* ball = new BadBall(this);
        ball->Init();
        const Vector at = marker->Position();
        ball->position = Vector(at.x + kBadBallOffset, at.y + ball->radius, at.z + kBadBallOffset);
        ball->transform.SetPosition(ball->position.x, ball->position.y, ball->position.z, false);
        ball->home = at;
        ball->lastGround = ball->position;
        ball->startMarker = at;
        // Tags are applied after Init so that the marker's values are the ones that stay.
        ApplyBadBallTags(*ball, marker->name);
        balls.Add(ball);
    }
}

void Board::PlaceMouseTraps()
{
    if (!levelWorld)
        return;
    for (auto& marker : levelWorld->data->markers) {
        if (!Matches(marker->name, "MOUSETRAP", Match::Exact))
            continue;
        auto* trap = new MouseTrap(this);
        AttachObject(trap);
        // SpringMouseTrap searches this list. Unlike secrets and signs, a trap is not passed to
        // ListObject here but only once it has sprung.
        mouseTraps.Add(trap);
        AttachCollider(trap->collision);
        trap->position = marker->Position();
        // Marker yaw and trap heading run in opposite directions: 90 becomes 270, and 0 becomes
        // 360.
        trap->heading = 360.0f - marker->rotation[1];
        trap->Update();
    }
}

void Board::PlaceSecrets()
{
    if (!levelWorld || host->difficulty == BoardHost::Pipsqueak || host->partyMode || host->untimed)
        return;
    const GlobalResources& res = *host->resources;
    for (auto& marker : levelWorld->data->markers) {
        MeshWorld* geometry = nullptr;
        // The longer keyword must be tested first, because a SECRETUNLOCK name also begins with
        // SECRET and would otherwise get secretWorld.
        if (Matches(marker->name, "SECRETUNLOCK", Match::Prefix))
            geometry = res.secretUnlockWorld;
        else if (Matches(marker->name, "SECRET", Match::Prefix))
            geometry = res.secretWorld;
        else
            continue;
        auto* secret = new SecretObject(this, marker->Position(), geometry);
        AttachObject(secret);
        AttachCollider(secret->collision);
        ListObject(secret);
    }
}

void Board::PlaceSigns()
{
    if (!levelWorld)
        return;
    const GlobalResources& res = *host->resources;
    for (auto& marker : levelWorld->data->markers) {
        if (!Matches(marker->name, "SIGN", Match::Prefix))
            continue;
        const float* p = marker->position;
        const float* a = marker->rotation;
        auto* sign = new Sign(this, res.popupSignWorld, res.popupSignCollision, p[0], p[1], p[2], a[0], a[1], a[2]);
        // This picture needs the full name, ignoring case; a sign with a longer name such as
        // "SIGN-TARPIT2" is still placed but keeps the picture it was built with.
        if (Matches(marker->name, "SIGN-TARPIT", Match::Exact))
            sign->picture = host->mirrorMode ? res.signMirroredTexture : res.signTexture;
        AttachObject(sign);
        AttachCollider(sign->collision);
        ListObject(sign);
    }
}

void Board::MarkSecretFound(const TriggerHit& hit)
{
    if (auto* secret = TouchedObject<SecretObject>(hit))
        secret->found = true;
}

void Board::SpringMouseTrap(const TriggerHit& hit)
{
    for (int i = 0; i < mouseTraps.Count(); ++i) {
        auto* trap = static_cast<MouseTrap*>(mouseTraps.Get(i));
        // The first trap owning the mesh ends the search, so one hit springs at most one trap; a
        // mesh no trap owns has no effect.
        if (!trap->OwnsCollision(hit.mesh))
            continue;
        if (Sound* snap = host->resources->soundSnap)
            snap->Play(1.0f);
        trap->Spring();
        ListObject(trap);
        return;
    }
}
