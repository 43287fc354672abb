/*
 * Binds LIFTER markers to their builder at every difficulty and has SteerPlayer use ClimbingChase
 * for the computer players.
 */
#include "game/courses/arenas/RumbleBoardUp.h"

#include "engine/app/App.h"
#include "game/courses/parts/ObjectBuilders.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"

namespace {

const BinderRow<RumbleBoardUp> kBinder[] = {
    {"LIFTER", Match::Prefix, false, BuildLifter},
};

} // namespace

RumbleBoardUp::RumbleBoardUp(BoardHost* host)
    : ArenaBoard(host, 6), lifterWorld(std::make_unique<MeshWorld>(app ? app->graphics : nullptr, "levels\\levelup-lifter"))
{
    // The binder keeps a pointer to the table, which is why kBinder is a constant at file level.
    binder = MarkerBinder(kBinder);
}

RumbleBoardUp::~RumbleBoardUp() = default;

Vector RumbleBoardUp::GetPlayerInput(int playerNumber)
{
    return SteerPlayer(playerNumber, &RumbleBoardUp::ClimbingChase);
}
