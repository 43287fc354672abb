/*
 * Loads the mesh worlds for maces, catapults and turrets and hands the base a table that pairs
 * each marker keyword with its builder. A hit on a catapult's bottom goes to CatapultBottom first
 * and then, like the others, to RumbleBoard.
 */
#include "game/courses/arenas/RumbleBoardTower.h"

#include "engine/app/App.h"
#include "game/courses/parts/CatapultBottom.h"
#include "game/courses/parts/ObjectBuilders.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

namespace {

// Only the mace row is hard-only: on PIPSQUEAK the arena has no maces but keeps its catapults and
// turrets.
const BinderRow<RumbleBoardTower> kBinder[] = {
    {"MACE", Match::Prefix, true, BuildMace<MaceKind::Arena>},
    {"CATAPULT", Match::Prefix, false, BuildCatapult<CatapultKind::Arena>},
    {"TURRET", Match::Prefix, false, BuildTurret},
};

} // namespace

RumbleBoardTower::RumbleBoardTower(BoardHost* host) : ArenaBoard(host, 5)
{
    Graphics* graphics = app ? app->graphics : nullptr;
    maceWorld = std::make_unique<MeshWorld>(graphics, "Levels\\Level4-Mace");
    catapultWorld = std::make_unique<MeshWorld>(graphics, "Levels\\Level4-Catapult");
    turretWorld = std::make_unique<MeshWorld>(graphics, "Levels\\Level4-Turret");
    binder = MarkerBinder(kBinder);
}

RumbleBoardTower::~RumbleBoardTower() = default;

void RumbleBoardTower::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    // The match is exact, so a part with anything after this name doesn't count as a cup.
    if (ball && hit.part && Matches(hit.part->name, "E:CATAPULTBOTTOM", Match::Exact))
        CatapultBottom(*this, catapults, *ball, hit);
    RumbleBoard::OnBallEvent(ball, hit);
}
