#include "game/courses/arenas/RumbleBoardUp.h"

#include <cstdlib>
#include <cstring>

#include "engine/app/App.h"
#include "game/courses/parts/MarkerBinder.h"
#include "game/objects/Lifter.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"

namespace {

constexpr const char* kLifter = "LIFTER";

// A lifter's period is the number after its keyword (none: the lifter's default).
void BuildLifter(RumbleBoardUp& board, const char* name, MeshMarker& marker, MeshWorld** object,
                 MeshCollision** collider)
{
    const int period = std::atoi(name + std::strlen(kLifter));
    auto* lifter = new Lifter(&board, marker.Position(), board.lifterWorld.get(), period);
    board.KeepObject(lifter, object, collider);
}

const BinderRow<RumbleBoardUp> kBinder[] = {
    {kLifter, Match::Prefix, false, BuildLifter},
};

} // namespace

RumbleBoardUp::RumbleBoardUp(BoardHost* host)
    : ArenaBoard(host, 6), lifterWorld(std::make_unique<MeshWorld>(app ? app->graphics : nullptr, "levels\\levelup-lifter"))
{
}

RumbleBoardUp::~RumbleBoardUp() = default;

void RumbleBoardUp::CreateMarkerObject(const char* markerName, MeshWorld** object, MeshCollision** collider,
                                       MeshMarker* marker)
{
    BindArenaMarker(kBinder, markerName, object, collider, marker);
}

Vector RumbleBoardUp::GetPlayerInput(int playerNumber)
{
    return SteerPlayer(playerNumber, &RumbleBoardUp::ClimbingChase);
}
