/*
 * Connects a BumperSet to an arena: bumpers are collected after the level loads, fade on each
 * update, are drawn with the props and react to touched parts.
 */
#include "game/courses/arenas/BumperArena.h"

#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

BumperArena::BumperArena(BoardHost* host, int arena, int count, float kick, float slowest, float fastest)
    : ArenaBoard(host, arena), bumpers(count, kick, slowest, fastest)
{
}

void BumperArena::LoadOwnStep()
{
    if (levelWorld)
        bumpers.Collect(*levelWorld);
}

void BumperArena::UpdateLevel()
{
    Board::UpdateLevel();
    bumpers.Fade();
}

void BumperArena::DrawProps(Graphics* graphics)
{
    Board::DrawProps(graphics);
    if (levelWorld)
        bumpers.Draw(graphics, *levelWorld);
}

void BumperArena::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (ball && hit.part)
        bumpers.React(*this, *ball, hit.part->name);
    // Runs for bumper parts too, so the common reactions still apply.
    RumbleBoard::OnBallEvent(ball, hit);
}
