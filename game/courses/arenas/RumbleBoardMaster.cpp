#include "game/courses/arenas/RumbleBoardMaster.h"

#include "engine/app/App.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundSystem.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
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
        ball->position = point;
        ball->body->velocity = Vector(0.0f, kLaunchSpeed, 0.0f);
        ball->sparkleTicks = kLaunchSparkleTicks;
        ball->noControlTicks = kLaunchNoControlTicks;
        if (Sound* explode = host->resources->soundExplode) {
            SoundSystem* sounds = app ? app->soundSystem : nullptr;
            explode->Play(sounds ? sounds->DistanceVolume(point.x, point.y, point.z) : 1.0f);
        }
    }
    RumbleBoard::OnBallEvent(ball, hit);
}
