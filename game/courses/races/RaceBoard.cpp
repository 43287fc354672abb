/*
 * Gives the races their common ground: identity data, loading, and the store of worlds that
 * objects are built on. Create picks the class for a race number, and the constructor then takes
 * name, title, colour, times and song from the race's identity. Load later brings in the level and
 * sets it up, and marker names go through CreateMarkerObject to the binder, which a race's own
 * constructor fills. Preloaded worlds belong to the board until HandOver gives one away.
 */
#include "game/courses/races/RaceBoard.h"

#include <algorithm>

#include "engine/app/App.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/board/BonusTimePopup.h"
#include "game/board/PlayerRecord.h"
#include "game/courses/races/BoardLevel1.h"
#include "game/courses/races/BoardLevel10.h"
#include "game/courses/races/BoardLevel2.h"
#include "game/courses/races/BoardLevel3.h"
#include "game/courses/races/BoardLevel4.h"
#include "game/courses/races/BoardLevel5.h"
#include "game/courses/races/BoardLevel6.h"
#include "game/courses/races/BoardLevel7.h"
#include "game/courses/races/BoardLevel8.h"
#include "game/courses/races/BoardLevel9.h"
#include "game/courses/races/BoardLevelCascade.h"
#include "game/courses/races/BoardLevelUp.h"
#include "game/courses/races/RaceIdentity.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshWorld.h"

namespace {

template <class BoardClass>
Board* Make(BoardHost* host)
{
    // A constructor has no address, so this wrapper gives the table a function pointer of the same
    // type for each class.
    return new BoardClass(host);
}

struct RaceClass {
    // The numbers do not follow the class names: race 9 is BoardLevel8 and race 10 is BoardLevel7.
    int race;
    Board* (*make)(BoardHost* host);
};

// Each race number and the board class that plays it.
const RaceClass kRaceClasses[] = {
    {1, Make<BoardLevel1>},       {2, Make<BoardLevelCascade>}, {3, Make<BoardLevel2>}, {4, Make<BoardLevel3>},
    {5, Make<BoardLevel4>},       {6, Make<BoardLevelUp>},      {7, Make<BoardLevel5>},
    {8, Make<BoardLevel6>},       {9, Make<BoardLevel8>},       {10, Make<BoardLevel7>},
    {11, Make<BoardLevel9>},      {12, Make<BoardLevel10>},
};

} // namespace

// An unknown number falls back to the identity of race 1. With Deferred the Take steps are left
// out, but identity and finalRace are still set.
RaceBoard::RaceBoard(BoardHost* host, int race, Construction construction)
    : Board(host), identity(RaceIdentity::Of(race) ? RaceIdentity::Of(race) : RaceIdentity::Of(1))
{
    // The last race of the tournament ends in the winner screen.
    finalRace = identity->race == RaceIdentity::kRaceCount;
    if (construction == Deferred)
        return;
    TakeName();
    TakeTitle();
    TakeUnlock();
    TakeColour();
    TakeRaceTimes();
    TakeSong();
}

RaceBoard::~RaceBoard() = default;

void RaceBoard::GiveExtraTime(const Ball& ball)
{
    if (!TournamentRace())
        return;
    PlayerRecord* record = RecordOf(ball.playerNumber);
    if (!record)
        return;
    // Set, not added: two extra times within a popup's time give five seconds. The race time
    // still counting onto the clock is apart and is kept.
    record->extraTime = kExtraTime;
    // Half of its delay has passed already: the time counts on soon.
    auto* popup = new BonusTimePopup(this, record, "EXTRA TIME:", false, &PlayerRecord::extraTime);
    popup->frame = BonusTimePopup::kDelay / 2;
    popups.Add(popup);
}

void RaceBoard::TakeName() { name = identity->gadgetName; }

void RaceBoard::TakeTitle() { titleText = identity->title; }

void RaceBoard::TakeUnlock()
{
    // Unlocking happens as the board is made, not when the race is finished. The array starts at
    // the first unlockable race, which has index 0; earlier races are kept out because their index
    // would be negative.
    if (host->difficulty != BoardHost::Pipsqueak && !host->practice &&
        identity->race >= RaceIdentity::kFirstUnlockableRace)
        host->raceUnlocked[identity->race - RaceIdentity::kFirstUnlockableRace] = true;
}

void RaceBoard::TakeColour()
{
    raceColour = Color(identity->colour[0], identity->colour[1], identity->colour[2], identity->colour[3]);
}

void RaceBoard::TakeRaceTimes() { LoadRaceData(identity->raceKey); }

void RaceBoard::TakeSong() { songName = identity->songName; }

void RaceBoard::Load()
{
    LoadLevel(identity->levelName);
    Board::Load();
    SetupLevel();
}

void RaceBoard::CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider,
                                   MeshMarker* marker)
{
    // The base board has its turn first, then the binder gets the same name and output slots.
    Board::CreateMarkerObject(name, object, collider, marker);
    binder.Bind(*this, name, object, collider, marker);
}

bool RaceBoard::LevelHalted() const
{
    // Without a sole player, or while that player has no ball, the level is not halted.
    const PlayerRecord* only = OnlyPlayer();
    return only && only->ball && only->ball->frozen;
}

Board* RaceBoard::Create(BoardHost* host, int race)
{
    for (const RaceClass& row : kRaceClasses) {
        if (row.race == race)
            return row.make(host);
    }
    // A number that is not in the table still gets a board: a plain race without pieces of its
    // own.
    return new RaceBoard(host, race);
}

MeshWorld* RaceBoard::PreloadWorld(const char* worldName)
{
    auto* world = new MeshWorld(app ? app->graphics : nullptr);
    // The board owns the world from here on; the pointer returned is borrowed, and callers must
    // not delete it.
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

bool RaceBoard::HandOverPiece(MeshWorld* world, MeshCollision* collision, MeshWorld** object,
                              MeshCollision** collider)
{
    // A world that was handed over is no longer in the list, so a second call for it returns false
    // and leaves both outputs alone.
    if (!HandOver(world))
        return false;
    *object = world;
    // A collision that is not in the list does not undo the hand-over: the collider output keeps
    // its value and the result is still true.
    if (HandOver(collision))
        *collider = collision;
    return true;
}

bool RaceBoard::HandOver(MeshWorld* item)
{
    auto it = std::find_if(preloaded.begin(), preloaded.end(), [item](const auto& p) { return p.get() == item; });
    if (it == preloaded.end())
        return false;
    // The release must come before the erase, which would otherwise delete the item the caller is
    // taking over.
    it->release();
    preloaded.erase(it);
    return true;
}
