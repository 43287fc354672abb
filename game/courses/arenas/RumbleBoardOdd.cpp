/*
 * Splits ball events between ApplyGravitySwitch, which reads the new gravity from the part's name,
 * and RumbleBoard, which gets the rest.
 */
#include "game/courses/arenas/RumbleBoardOdd.h"

#include "game/ball/Ball.h"
#include "game/board/NameMatch.h"
#include "game/courses/parts/GravitySwitch.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

RumbleBoardOdd::RumbleBoardOdd(BoardHost* host) : ArenaBoard(host, 8) {}

void RumbleBoardOdd::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    // Hits without a ball or a part also go to the base, so both pointers are set below.
    if (!ball || !hit.part || !Matches(hit.part->name, "E:GRAVITY", Match::Prefix)) {
        RumbleBoard::OnBallEvent(ball, hit);
        return;
    }
    // A switch reaches no other reaction.
    ApplyGravitySwitch(*ball, hit.part->name);
}

Vector RumbleBoardOdd::GetPlayerInput(int playerNumber)
{
    return SteerPlayer(playerNumber, &RumbleBoardOdd::GravityChase);
}
