/*
 * Loads the tile world for arena 10, steers its players with ClimbingChase and recolours extra
 * meshes green.
 */
#include "game/courses/RumbleBoardWobbly.h"

#include "engine/app/App.h"
#include "world/level/MeshWorld.h"

namespace {

// Used for extra meshes only; the arena's raceColour is a slightly lighter green from its
// identity.
const Color kWobblyGreen(0.56f, 0.76f, 0.27f, 1.0f);

} // namespace

RumbleBoardWobbly::RumbleBoardWobbly(BoardHost* host)
    : ArenaBoard(host, 10), tileWorld(std::make_unique<MeshWorld>(app ? app->graphics : nullptr, "Levels\\Level7-Wobbly8"))
{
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
