/*
 * Binds the WOBBLY1 marker to a tile builder and passes touches on the tile's parts to the
 * WobblyTile itself. Steering uses ClimbingChase, and extra meshes are recoloured with the arena's
 * green.
 */
#include "game/courses/arenas/RumbleBoardWobbly.h"

#include "engine/app/App.h"
#include "game/ball/Ball.h"
#include "game/courses/parts/ObjectBuilders.h"
#include "game/objects/WobblyTile.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

namespace {

const Color kWobblyGreen(0.56f, 0.76f, 0.27f, 1.0f);

// The arena's one tile is built as the race's first, on the arena's own world.
const BinderRow<RumbleBoardWobbly> kBinder[] = {
    {"WOBBLY1", Match::Prefix, false, BuildWobblyTile<0>},
};

} // namespace

RumbleBoardWobbly::RumbleBoardWobbly(BoardHost* host)
    : ArenaBoard(host, 10)
{
    tileWorlds[0] = std::make_unique<MeshWorld>(app ? app->graphics : nullptr, "Levels\\Level7-Wobbly8");
    binder = MarkerBinder(kBinder);
}

RumbleBoardWobbly::~RumbleBoardWobbly() = default;

Vector RumbleBoardWobbly::GetPlayerInput(int playerNumber)
{
    return SteerPlayer(playerNumber, &RumbleBoardWobbly::ClimbingChase);
}

void RumbleBoardWobbly::SkinExtraMesh(MeshWorld* mesh)
{
    SkinExtraMeshRecoloured(mesh, kWobblyGreen);
}

void RumbleBoardWobbly::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    // The tile feels a ball only once the race has started and while the ball has reports set;
    // before that a touch goes to the base alone.
    if (ball && hit.part && ball->reports && raceStarted && Matches(hit.part->name, "N:SQUAREWOBBLY", Match::Prefix)) {
        // The name alone doesn't prove that a tile was hit, so the lookup may come back null and
        // is tested.
        if (auto* tile = TouchedObject<WobblyTile>(hit))
            tile->Touch(ball);
    }
    RumbleBoard::OnBallEvent(ball, hit);
}
