/*
 * Launches a ball that hits a part whose name starts with E:LAUNCH: it asks for a teleport to the
 * LAUNCHPOINT marker and sets the ball's speed and tick counters. The hit then goes on to
 * RumbleBoard.
 */
#include "game/courses/arenas/RumbleBoardMaster.h"

#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardSounds.h"
#include "game/board/GlobalResources.h"
#include "game/board/NameMatch.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

namespace {

constexpr float kLaunchSpeed = 25.0f;
constexpr int kLaunchSparkleTicks = 25;
constexpr int kLaunchNoControlTicks = 20;

} // namespace

RumbleBoardMaster::RumbleBoardMaster(BoardHost* host) : ArenaBoard(host, 12) {}

void RumbleBoardMaster::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (ball && hit.part && Matches(hit.part->name, "E:LAUNCH", Match::Prefix)) {
        const Vector point = levelWorld ? levelWorld->FindMarker("LAUNCHPOINT") : Vector();
        // The ball's step ends after its trigger reactions, so it is put there at the end of it.
        ball->teleportPoint = point;
        ball->teleport = true;
        // The whole velocity is replaced, so a ball that rolled in fast leaves straight up at 25
        // like a slow one.
        ball->body->velocity = Vector(0.0f, kLaunchSpeed, 0.0f);
        ball->sparkleTicks = kLaunchSparkleTicks;
        ball->noControlTicks = kLaunchNoControlTicks;
        PlayAtDistance(*this, host->resources->soundExplode, point);
    }
    // Launch hits reach the base too, unlike a handler that returns early.
    RumbleBoard::OnBallEvent(ball, hit);
}
