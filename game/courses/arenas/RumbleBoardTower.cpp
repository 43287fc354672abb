#include "game/courses/arenas/RumbleBoardTower.h"

#include "engine/app/App.h"
#include "engine/core/Matrix.h"
#include "game/courses/parts/CatapultBottom.h"
#include "game/courses/parts/MarkerBinder.h"
#include "game/objects/Catapult.h"
#include "game/objects/Mace.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

namespace {

constexpr float kArenaThrow = 20.0f;

// A turret is solid scenery: a shared copy with a collision mesh that moves with it.
void BuildTurret(RumbleBoardTower& board, const char*, MeshMarker& marker, MeshWorld** object,
                 MeshCollision** collider)
{
    auto* turret = new MeshWorld(board.app ? board.app->graphics : nullptr);
    turret->CloneShared(board.turretWorld.get());
    Matrix placement;
    placement.Translate(marker.position[0], marker.position[1], marker.position[2]);
    turret->MultiplyTransform(placement);
    *object = turret;
    *collider = new MeshCollision(turret);
}

// Nothing in the arena triggers the maces: they run from the first tick, the second one out of
// step with the first.
void BuildMace(RumbleBoardTower& board, const char*, MeshMarker& marker, MeshWorld** object,
               MeshCollision** collider)
{
    auto* mace = new Mace(&board, board.maceWorld.get());
    mace->position = marker.Position();
    mace->heading = -marker.rotation[1];
    mace->triggered = true;
    if (board.maces.Count() == 1)
        mace->StartStruck();
    board.maces.Add(board.KeepObject(mace, object, collider));
}

void BuildCatapult(RumbleBoardTower& board, const char*, MeshMarker& marker, MeshWorld** object,
                   MeshCollision** collider)
{
    auto* catapult = new Catapult(&board, board.catapultWorld.get());
    catapult->position = marker.Position();
    catapult->throwStrength = kArenaThrow;
    board.catapults.Add(board.KeepObject(catapult, object, collider));
}

const BinderRow<RumbleBoardTower> kBinder[] = {
    {"MACE", Match::Prefix, true, BuildMace},
    {"CATAPULT", Match::Prefix, false, BuildCatapult},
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
    BindArenaMarker(kBinder, markerName, object, collider, marker);
}

void RumbleBoardTower::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (ball && hit.part && Matches(hit.part->name, "E:CATAPULTBOTTOM", Match::Exact))
        CatapultBottom(*this, catapults, *ball, hit);
    RumbleBoard::OnBallEvent(ball, hit);
}
