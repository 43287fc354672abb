/*
 * Loads the lifter world for arena 6 and steers its players through SteerPlayer with ClimbingChase
 * as the chase method.
 */
#include "game/courses/RumbleBoardUp.h"

#include "engine/app/App.h"
#include "world/level/MeshWorld.h"

RumbleBoardUp::RumbleBoardUp(BoardHost* host)
    : ArenaBoard(host, 6), lifterWorld(std::make_unique<MeshWorld>(app ? app->graphics : nullptr, "levels\\levelup-lifter"))
{
}

RumbleBoardUp::~RumbleBoardUp() = default;

Vector RumbleBoardUp::GetPlayerInput(int playerNumber)
{
    return SteerPlayer(playerNumber, &RumbleBoardUp::ClimbingChase);
}
