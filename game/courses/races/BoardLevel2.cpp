/*
 * Runs a race with one swinging bridge, whose mesh and collision are preloaded once, moved on
 * ticks when the level is not halted, and used to flag the balls that ride it.
 */
#include "game/courses/races/BoardLevel2.h"

#include "game/ball/Ball.h"
#include "game/courses/parts/ObjectBuilders.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

namespace {

const BinderRow<BoardLevel2> kBinder[] = {
    {"BRIDGE", Match::Prefix, false, BuildSwingingBridge},
};

} // namespace

BoardLevel2::BoardLevel2(BoardHost* host)
    : RaceBoard(host, 3), bridgeWorld(PreloadWorld("Levels\\Level2-Bridge")),
      bridgeCollision(PreloadCollision(bridgeWorld)), bridge(bridgeWorld)
{
    binder = MarkerBinder(kBinder);
}

void BoardLevel2::Update()
{
    // Sampled before the base update, so a halt that begins during that call stops the bridge only
    // from the next tick.
    const bool halted = LevelHalted();
    Board::Update();
    if (!halted)
        bridge.Update(*this);
}

void BoardLevel2::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (ball && hit.part && Matches(hit.part->name, "N:BRIDGE", Match::Exact)) {
        if (bridge.Carries())
            ball->touchFlags[SwingingBridge::kRideFlag] = 1;
        return;
    }
    Board::OnBallEvent(ball, hit);
}
