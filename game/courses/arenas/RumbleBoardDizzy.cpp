#include "game/courses/arenas/RumbleBoardDizzy.h"

#include "engine/app/App.h"
#include "game/courses/parts/MarkerBinder.h"
#include "game/objects/Spinny.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

namespace {

void BuildSpinny(RumbleBoardDizzy& board, const char*, MeshMarker& marker, MeshWorld** object,
                 MeshCollision** collider)
{
    auto* spinny = new Spinny(&board, marker.Position(), board.swirlWorld.get());
    board.KeepObject(spinny, object, collider);
}

const BinderRow<RumbleBoardDizzy> kBinder[] = {
    {"SPINNY", Match::Prefix, false, BuildSpinny},
};

} // namespace

RumbleBoardDizzy::RumbleBoardDizzy(BoardHost* host) : ArenaBoard(host, 4) {}

RumbleBoardDizzy::~RumbleBoardDizzy() = default;

void RumbleBoardDizzy::LoadOwnWorlds()
{
    swirlWorld = std::make_unique<MeshWorld>(app ? app->graphics : nullptr, "Levels\\Level3-Swirl");
}

void RumbleBoardDizzy::CreateMarkerObject(const char* markerName, MeshWorld** object, MeshCollision** collider,
                                          MeshMarker* marker)
{
    BindArenaMarker(kBinder, markerName, object, collider, marker);
}

void RumbleBoardDizzy::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (ball && hit.part && Matches(hit.part->name, "N:SWIRL", Match::Exact)) {
        if (auto* spinny = TouchedObject<Spinny>(hit))
            spinny->Touch(ball);
    }
    RumbleBoard::OnBallEvent(ball, hit);
}
