/*
 * Holds what the arenas share: an identity record supplies names, song and colour, and one load
 * sequence serves them all. Create turns an arena number into its board, whose construction sets
 * the identity; Load then brings in the level.
 */
#include "game/courses/ArenaBoard.h"

#include "game/courses/ArenaIdentity.h"
#include "game/courses/RumbleBoardBeginner.h"
#include "game/courses/RumbleBoardDizzy.h"
#include "game/courses/RumbleBoardExpert.h"
#include "game/courses/RumbleBoardIntermediate.h"
#include "game/courses/RumbleBoardMaster.h"
#include "game/courses/RumbleBoardOdd.h"
#include "game/courses/RumbleBoardSky.h"
#include "game/courses/RumbleBoardToob.h"
#include "game/courses/RumbleBoardTower.h"
#include "game/courses/RumbleBoardUp.h"
#include "game/courses/RumbleBoardWarmUp.h"
#include "game/courses/RumbleBoardWobbly.h"

// A number without an identity falls back to that of arena 1, so the fields below can be read from
// it.
ArenaBoard::ArenaBoard(BoardHost* host, int arena)
    : RumbleBoard(host), identity(ArenaIdentity::Of(arena) ? ArenaIdentity::Of(arena) : ArenaIdentity::Of(1))
{
    name = identity->gadgetName;
    titleText = identity->title;
    songName = identity->songName;
    raceColour = Color(identity->colour[0], identity->colour[1], identity->colour[2], identity->colour[3]);
    finalRace = false;
}

// The level named by the identity comes first and SetupLevel last, with the arena's own worlds
// before the shared rumble loading and its own step after it.
void ArenaBoard::Load()
{
    LoadLevel(identity->levelName);
    LoadOwnWorlds();
    RumbleBoard::Load();
    LoadOwnStep();
    SetupLevel();
}

// Numbers outside 1 to 12 give null, with no fallback here, so the caller must check. The new
// board has not been loaded yet.
ArenaBoard* ArenaBoard::Create(BoardHost* host, int arena)
{
    switch (arena) {
    case 1: return new RumbleBoardWarmUp(host);
    case 2: return new RumbleBoardBeginner(host);
    case 3: return new RumbleBoardIntermediate(host);
    case 4: return new RumbleBoardDizzy(host);
    case 5: return new RumbleBoardTower(host);
    case 6: return new RumbleBoardUp(host);
    case 7: return new RumbleBoardExpert(host);
    case 8: return new RumbleBoardOdd(host);
    case 9: return new RumbleBoardToob(host);
    case 10: return new RumbleBoardWobbly(host);
    case 11: return new RumbleBoardSky(host);
    case 12: return new RumbleBoardMaster(host);
    default: return nullptr;
    }
}
