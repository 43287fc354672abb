/*
 * Loads the worlds for arena 5 and builds a turret at each TURRET marker. CreateMarkerObject tries
 * the kBinder table first and leaves names it does not take to RumbleBoard. Turrets are cloned
 * from turretWorld, so that world must be loaded before markers are handled, which the constructor
 * ensures.
 */
#include "game/courses/RumbleBoardTower.h"

#include "engine/app/App.h"
#include "engine/core/Matrix.h"
#include "game/courses/MarkerBinder.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"

namespace {

// A turret is solid scenery: a shared copy with a collision mesh that moves with it.
void BuildTurret(RumbleBoardTower& board, const char*, MeshMarker& marker, MeshWorld** object,
                 MeshCollision** collider)
{
    auto* turret = new MeshWorld(board.app ? board.app->graphics : nullptr);
    turret->CloneShared(board.turretWorld.get());
    Matrix placement;
    placement.Translate(marker.position[0], marker.position[1], marker.position[2]);
    // The clone is moved to the marker before its collision mesh is made from it.
    turret->MultiplyTransform(placement);
    *object = turret;
    *collider = new MeshCollision(turret);
}

const BinderRow<RumbleBoardTower> kBinder[] = {
    {"TURRET", Match::Prefix, false, BuildTurret},
};

} // namespace

RumbleBoardTower::RumbleBoardTower(BoardHost* host) : ArenaBoard(host, 5)
{
    Graphics* graphics = app ? app->graphics : nullptr;
    maceWorld = std::make_unique<MeshWorld>(graphics, "Levels\\Level4-Mace");
    catapultWorld = std::make_unique<MeshWorld>(graphics, "Levels\\Level4-Catapult");
    turretWorld = std::make_unique<MeshWorld>(graphics, "Levels\\Level4-Turret");
}

RumbleBoardTower::~RumbleBoardTower() = default;

void RumbleBoardTower::CreateMarkerObject(const char* markerName, MeshWorld** object, MeshCollision** collider,
                                          MeshMarker* marker)
{
    BindMarker(*this, kBinder, markerName, object, collider, marker);
    // Two null results mean that no row took the name. The caller must therefore pass both
    // pointers in as null, or a leftover value would suppress the fallback.
    if (!*object && !*collider)
        RumbleBoard::CreateMarkerObject(markerName, object, collider, marker);
}
