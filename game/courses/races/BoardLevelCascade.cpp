/*
 * Runs a race whose one addition to the base is a set of bumpers: they fade on each update, are
 * drawn after the base board's props, and react to the name of a hit part before the base board
 * handles the same hit.
 */
#include "game/courses/races/BoardLevelCascade.h"

#include "game/ball/Ball.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

namespace {

constexpr float kKick = 4.0f;
constexpr float kSlowestKick = 5.0f;
constexpr float kFastestKick = 10.0f;

} // namespace

BoardLevelCascade::BoardLevelCascade(BoardHost* host)
    : RaceBoard(host, 2), bumpers(kBumperCount, kKick, kSlowestKick, kFastestKick)
{
}

void BoardLevelCascade::Load()
{
    // The base load comes first because it loads the level that Collect searches for bumpers.
    RaceBoard::Load();
    if (levelWorld)
        bumpers.Collect(*levelWorld);
}

void BoardLevelCascade::UpdateLevel()
{
    Board::UpdateLevel();
    bumpers.Fade();
}

void BoardLevelCascade::DrawProps(Graphics* graphics)
{
    Board::DrawProps(graphics);
    if (levelWorld)
        bumpers.Draw(graphics, *levelWorld);
}

void BoardLevelCascade::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (ball && hit.part)
        bumpers.React(*this, *ball, hit.part->name);
    Board::OnBallEvent(ball, hit);
}
