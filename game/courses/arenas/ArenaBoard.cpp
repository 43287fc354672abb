/*
 * Gives an arena board its identity and fixes the order in which its level is loaded. Create picks
 * the class by number, then Load runs the steps and calls the two hooks a derived arena may
 * override. Marker names go to the arena's binder first and to RumbleBoard if nothing was built.
 */
#include "game/courses/arenas/ArenaBoard.h"

#include "game/courses/arenas/ArenaIdentity.h"
#include "game/courses/arenas/RumbleBoardBeginner.h"
#include "game/courses/arenas/RumbleBoardDizzy.h"
#include "game/courses/arenas/RumbleBoardExpert.h"
#include "game/courses/arenas/RumbleBoardIntermediate.h"
#include "game/courses/arenas/RumbleBoardMaster.h"
#include "game/courses/arenas/RumbleBoardOdd.h"
#include "game/courses/arenas/RumbleBoardSky.h"
#include "game/courses/arenas/RumbleBoardToob.h"
#include "game/courses/arenas/RumbleBoardTower.h"
#include "game/courses/arenas/RumbleBoardUp.h"
#include "game/courses/arenas/RumbleBoardWarmUp.h"
#include "game/courses/arenas/RumbleBoardWobbly.h"

ArenaBoard::ArenaBoard(BoardHost* host, int arena)
    : RumbleBoard(host), identity(ArenaIdentity::Of(arena) ? ArenaIdentity::Of(arena) : ArenaIdentity::Of(1))
{
    name = identity->gadgetName;
    titleText = identity->title;
    songName = identity->songName;
    raceColour = Color(identity->colour[0], identity->colour[1], identity->colour[2], identity->colour[3]);
    finalRace = false;
}

// Kept apart from the constructor because a virtual call made there would not reach a derived
// arena's hooks. Own worlds come before SetupLevel so that marker builders can use them.
void ArenaBoard::Load()
{
    LoadLevel(identity->levelName);
    LoadOwnWorlds();
    RumbleBoard::Load();
    LoadOwnStep();
    SetupLevel();
}

void ArenaBoard::CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider,
                                    MeshMarker* marker)
{
    binder.Bind(*this, name, object, collider, marker);
    // Both pointers must come in as null, since a value already set would look like a binder
    // match.
    if (!*object && !*collider)
        RumbleBoard::CreateMarkerObject(name, object, collider, marker);
}

// The caller owns the new board and still has to call Load. Unlike the constructor, which falls
// back to arena 1, an unknown number gives null here.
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
