/*
 * Gives a race board its name, title, colour, song and race data from its RaceIdentity row, and
 * loads its level. Create picks the board class for a race number, and Load is a separate later
 * step. The Preload methods keep worlds and collision meshes in one owning list until HandOver
 * releases them.
 */
#include "game/courses/RaceBoard.h"

#include <algorithm>

#include "engine/app/App.h"
#include "game/board/BoardHost.h"
#include "game/courses/BoardLevel1.h"
#include "game/courses/RaceIdentity.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshWorld.h"

namespace {

template <class BoardClass>
Board* Make(BoardHost* host)
{
    return new BoardClass(host);
}

struct RaceClass {
    int race;
    Board* (*make)(BoardHost* host);
};

// The races with a board class of their own; the rest play as a plain race board.
const RaceClass kRaceClasses[] = {
    {1, Make<BoardLevel1>},
};

} // namespace

RaceBoard::RaceBoard(BoardHost* host, int race)
    : Board(host), identity(RaceIdentity::Of(race) ? RaceIdentity::Of(race) : RaceIdentity::Of(1))
{
    name = identity->gadgetName;
    titleText = identity->title;
    // Reaching a race unlocks it, except in practice or at Pipsqueak difficulty. The array starts
    // at kFirstUnlockableRace, so that race uses index 0 and earlier races must not index it.
    if (host->difficulty != BoardHost::Pipsqueak && !host->practice &&
        identity->race >= RaceIdentity::kFirstUnlockableRace)
        host->raceUnlocked[identity->race - RaceIdentity::kFirstUnlockableRace] = true;
    raceColour = Color(identity->colour[0], identity->colour[1], identity->colour[2], identity->colour[3]);
    LoadRaceData(identity->raceKey);
    songName = identity->songName;
}

RaceBoard::~RaceBoard() = default;

void RaceBoard::Load()
{
    LoadLevel(identity->levelName);
    Board::Load();
    SetupLevel();
}

// Returns a new board that the caller owns. Race 1 gives a BoardLevel1, and a race without a row
// gives a plain RaceBoard.
Board* RaceBoard::Create(BoardHost* host, int race)
{
    for (const RaceClass& row : kRaceClasses) {
        if (row.race == race)
            return row.make(host);
    }
    return new RaceBoard(host, race);
}

// The returned pointer is borrowed: the list owns the world unless HandOver takes it out.
MeshWorld* RaceBoard::PreloadWorld(const char* worldName)
{
    auto* world = new MeshWorld(app ? app->graphics : nullptr);
    preloaded.emplace_back(world);
    world->LoadWorld(worldName);
    return world;
}

MeshCollision* RaceBoard::PreloadCollision(MeshWorld* world)
{
    auto* collision = new MeshCollision(world);
    preloaded.emplace_back(collision);
    return collision;
}

// Returns false for an item that is not in the list, including one already handed over.
bool RaceBoard::HandOver(MeshWorld* item)
{
    auto it = std::find_if(preloaded.begin(), preloaded.end(), [item](const auto& p) { return p.get() == item; });
    if (it == preloaded.end())
        return false;
    // Erasing the entry would delete the world, so ownership is released first.
    it->release();
    preloaded.erase(it);
    return true;
}
