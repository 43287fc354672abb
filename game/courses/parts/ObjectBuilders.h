#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/List.h"
#include "engine/core/Matrix.h"
#include "game/objects/Blockdawg.h"
#include "game/objects/BonkHammer.h"
#include "game/objects/Catapult.h"
#include "game/objects/Fan.h"
#include "game/objects/Gluebie.h"
#include "game/objects/Lifter.h"
#include "game/objects/Mace.h"
#include "game/objects/PopCylinder.h"
#include "game/objects/Spinny.h"
#include "game/objects/WobblyTile.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"

// The builders of the level objects that more than one board places from its markers, race and
// arena boards alike: a board's binder table names them (see MarkerBinder.h). Each reads the
// pieces it builds on from the board by the names below, where the board keeps them.
//
//   BuildSwingingBridge   bridgeWorld, bridgeCollision, bridge (a SwingingBridge); race boards
//   BuildGluebie          gluebieWorld, tarAndGlue (a TarAndGlue, which keeps the gluebies)
//   BuildCatapult         catapultWorld, catapults (a List)
//   BuildMace             maceWorld, maces (a List)
//   BuildTurret           turretWorld
//   BuildBlockdawg        dawgWorlds[2] (small, big) and the level's paths
//   BuildBonkHammer       hammer, which holds the last one built
//   BuildLifter           lifterWorld
//   BuildSpinny           spinnyWorld
//   BuildWobblyTile       tileWorlds[Tile]
//   BuildFan              fans (a List), on arena boards only
//   KeepPopCylinder       cylinderWorlds[2], for the boards' own numbering of their posts
//
// A world is the board's raw pointer (a race board's preloaded one) or a unique_ptr it owns.

inline MeshWorld* Geometry(MeshWorld* world) { return world; }
inline MeshWorld* Geometry(const std::unique_ptr<MeshWorld>& world) { return world.get(); }

// The binders' "contains" test: with case.
inline bool NameHas(const char* name, const char* text) { return std::strstr(name, text) != nullptr; }

// The bridge world swings on the marker's position; balls roll through it when the name says
// "(NOCOLLIDE)". A single piece: a second bridge marker is ignored.
template <class BoardClass>
void BuildSwingingBridge(BoardClass& board, const char* name, MeshMarker& marker, MeshWorld** object,
                         MeshCollision** collider)
{
    MeshCollision* solid = NameHas(name, "(NOCOLLIDE)") ? nullptr : board.bridgeCollision;
    if (board.HandOverPiece(board.bridgeWorld, solid, object, collider))
        board.bridge.pivot = marker.Position();
}

// Balls pass through a gluebie: it holds them by its own position tests.
template <class BoardClass>
void BuildGluebie(BoardClass& board, const char*, MeshMarker& marker, MeshWorld** object, MeshCollision** collider)
{
    auto* gluebie = new Gluebie(&board, Geometry(board.gluebieWorld));
    gluebie->position = marker.Position();
    board.tarAndGlue.gluebies.Add(gluebie);
    board.KeepObject(gluebie, object, collider);
}

// Super: the gilded catapult, which throws harder along its own direction. Arena: thrown with
// the arena's strength.
enum class CatapultKind { Plain, Super, Arena };
constexpr float kArenaCatapultThrow = 20.0f;

template <CatapultKind Kind = CatapultKind::Plain, class BoardClass>
void BuildCatapult(BoardClass& board, const char*, MeshMarker& marker, MeshWorld** object, MeshCollision** collider)
{
    auto* catapult = new Catapult(&board, Geometry(board.catapultWorld));
    catapult->position = marker.Position();
    if constexpr (Kind == CatapultKind::Super)
        catapult->super = true;
    if constexpr (Kind == CatapultKind::Arena)
        catapult->throwStrength = kArenaCatapultThrow;
    board.catapults.Add(board.KeepObject(catapult, object, collider));
}

// The second mace starts as if it had just struck, so the two fall out of step. A race's maces
// wait for their trigger; nothing in an arena triggers them, so they run from the first tick
// (and an arena turns them by minus the marker's angle, a race by 360 minus it).
enum class MaceKind { Race, Arena };

template <MaceKind Kind = MaceKind::Race, class BoardClass>
void BuildMace(BoardClass& board, const char*, MeshMarker& marker, MeshWorld** object, MeshCollision** collider)
{
    auto* mace = new Mace(&board, Geometry(board.maceWorld));
    mace->position = marker.Position();
    if constexpr (Kind == MaceKind::Arena) {
        mace->heading = -marker.rotation[1];
        mace->triggered = true;
    } else {
        mace->heading = 360.0f - marker.rotation[1];
    }
    if (board.maces.Count() == 1)
        mace->StartStruck();
    board.maces.Add(board.KeepObject(mace, object, collider));
}

// A turret is solid scenery: a shared copy at the marker with a collision mesh that moves with
// it; it needs no tick.
template <class BoardClass>
void BuildTurret(BoardClass& board, const char*, MeshMarker& marker, MeshWorld** object, MeshCollision** collider)
{
    MeshWorld* shape = Geometry(board.turretWorld);
    auto* turret = new MeshWorld(shape->graphics);
    turret->CloneShared(shape);
    Matrix place;
    const Vector at = marker.Position();
    place.Translate(at.x, at.y, at.z);
    turret->ResetTransform();
    turret->MultiplyTransform(place);
    *object = turret;
    *collider = new MeshCollision(turret);
}

// A "BLOCKDAWGn" marker walks the level path "DAWGPATHn"; a big dawg is built on the second
// world. A dawg whose path the level lacks is not built.
enum class DawgSize { Small, Big };

template <DawgSize Size = DawgSize::Small, class BoardClass>
void BuildBlockdawg(BoardClass& board, const char* name, MeshMarker& marker, MeshWorld** object,
                    MeshCollision** collider)
{
    constexpr bool big = Size == DawgSize::Big;
    char path[] = "DAWGPATH1";
    path[sizeof path - 2] = name[sizeof "BLOCKDAWG" - 1];
    Blockdawg* dawg = Blockdawg::Create(&board, marker.Position(), Geometry(board.dawgWorlds[big ? 1 : 0]),
                                        board.levelWorld->FindPath(path));
    if (!dawg)
        return;
    dawg->big = big;
    board.KeepObject(dawg, object, collider);
}

template <class BoardClass>
void BuildBonkHammer(BoardClass& board, const char*, MeshMarker& marker, MeshWorld** object, MeshCollision** collider)
{
    board.hammer = board.KeepObject(new BonkHammer(&board, marker.Position()), object, collider);
}

// The number after the keyword is the lifter's period (none: the lifter's default).
template <class BoardClass>
void BuildLifter(BoardClass& board, const char* name, MeshMarker& marker, MeshWorld** object, MeshCollision** collider)
{
    const int period = std::atoi(name + std::strlen("LIFTER"));
    board.KeepObject(new Lifter(&board, marker.Position(), Geometry(board.lifterWorld), period), object, collider);
}

template <class BoardClass>
void BuildSpinny(BoardClass& board, const char*, MeshMarker& marker, MeshWorld** object, MeshCollision** collider)
{
    board.KeepObject(new Spinny(&board, marker.Position(), Geometry(board.spinnyWorld)), object, collider);
}

// Each tile's limits: its axes that never tilt, its largest tilts and its half size. The first
// is the tile's defaults.
struct WobblyTileShape {
    bool lockedX, lockedZ;
    float largestX, largestZ;
    float halfSize;
};

inline constexpr WobblyTileShape kWobblyTileShapes[] = {
    {false, false, 10, 10, 150}, {false, true, 8, 10, 100},  {true, false, 10, 25, 150},
    {false, true, 15, 10, 175},  {false, true, 15, 10, 155}, {false, false, 10, 10, 150},
    {false, true, 20, 10, 100},
};

// Tile n (0-6) of the Wobbly race: on the board's tile world of that number, with its limits.
template <int Tile, class BoardClass>
void BuildWobblyTile(BoardClass& board, const char*, MeshMarker& marker, MeshWorld** object, MeshCollision** collider)
{
    const WobblyTileShape& shape = kWobblyTileShapes[Tile];
    auto* tile = new WobblyTile(&board, marker.Position(), Geometry(board.tileWorlds[Tile]));
    tile->lockedX = shape.lockedX;
    tile->lockedZ = shape.lockedZ;
    tile->largestTiltX = shape.largestX;
    tile->largestTiltZ = shape.largestZ;
    tile->halfSize = shape.halfSize;
    board.KeepObject(tile, object, collider);
}

// Balls pass through a fan: it blows them by its own position tests. A race's fan is slow or
// super by its name, and one whose name says "UP" starts at once; an arena's fans wait for the
// board's rota.
enum class FanKind { Race, Arena };

template <FanKind Kind = FanKind::Race, class BoardClass>
void BuildFan(BoardClass& board, const char* name, MeshMarker& marker, MeshWorld** object, MeshCollision** collider)
{
    auto* fan = board.KeepObject(new Fan(&board, marker.Position(), marker.rotation[1]), object, collider);
    fan->super = NameHas(name, "SUPER");
    if constexpr (Kind == FanKind::Arena) {
        board.fans.Add(fan);
        fan->stayOff = true;
    } else {
        fan->slow = NameHas(name, "SLOW");
        if (NameHas(name, "UP"))
            fan->Reset(true);
    }
}

// A pop cylinder on one of the board's two looks; the board numbers its posts itself.
template <class BoardClass>
PopCylinder* KeepPopCylinder(BoardClass& board, MeshMarker& marker, int look, MeshWorld** object,
                             MeshCollision** collider)
{
    return board.KeepObject(new PopCylinder(&board, marker.Position(), Geometry(board.cylinderWorlds[look])),
                            object, collider);
}
