#include "game/courses/races/BoardLevel7.h"

#include <cstdio>

#include "engine/app/App.h"
#include "engine/graphics/Graphics.h"
#include "game/ball/Ball.h"
#include "game/board/NameMatch.h"
#include "game/courses/parts/MarkerBinder.h"
#include "game/objects/WavyFloor.h"
#include "game/objects/WobblyTile.h"
#include "world/level/MeshMarker.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

namespace {

constexpr int kRaceNumber = 10;
constexpr const char* kWaveWorld = "Levels\\Level7-Wavy1";
constexpr int kWaveSegments = 28;
constexpr float kWaveAmplitude = 20.0f;
constexpr int kWaveCount = 2;
constexpr float kWaveSpeed = -3.0f;

// Each tile's limits: its axes that never tilt, its largest tilts and its half size.
struct TileShape {
    bool lockedX, lockedZ;
    float largestX, largestZ;
    float halfSize;
};

constexpr TileShape kTiles[BoardLevel7::kTileCount] = {
    {false, false, 10, 10, 150},
    {false, true, 8, 10, 100},
    {true, false, 10, 25, 150},
    {false, true, 15, 10, 175},
    {false, true, 15, 10, 155},
    {false, false, 10, 10, 150},
    {false, true, 20, 10, 100},
};

Vector PositionOf(const MeshMarker& marker)
{
    return Vector(marker.position[0], marker.position[1], marker.position[2]);
}

} // namespace

struct BoardLevel7::Binder {
    static constexpr BinderRow<BoardLevel7> kRows[] = {
        {"WOBBLY1", Match::Prefix, false, BuildTile<0>}, {"WOBBLY2", Match::Prefix, false, BuildTile<1>},
        {"WOBBLY3", Match::Prefix, false, BuildTile<2>}, {"WOBBLY4", Match::Prefix, false, BuildTile<3>},
        {"WOBBLY5", Match::Prefix, false, BuildTile<4>}, {"WOBBLY6", Match::Prefix, false, BuildTile<5>},
        {"WOBBLY7", Match::Prefix, false, BuildTile<6>}, {"WAVY1", Match::Prefix, false, BuildWave},
    };
};

BoardLevel7::BoardLevel7(BoardHost* host) : RaceBoard(host, kRaceNumber)
{
    for (int i = 0; i < kTileCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Levels\\Level7-Wobbly%d", i + 1);
        tileWorlds[i] = PreloadWorld(name);
    }
}

template <int Tile>
void BoardLevel7::BuildTile(BoardLevel7& board, const char*, MeshMarker& marker, MeshWorld** object,
                            MeshCollision** collider)
{
    const TileShape& shape = kTiles[Tile];
    auto* tile = new WobblyTile(&board, PositionOf(marker), board.tileWorlds[Tile]);
    tile->lockedX = shape.lockedX;
    tile->lockedZ = shape.lockedZ;
    tile->largestTiltX = shape.largestX;
    tile->largestTiltZ = shape.largestZ;
    tile->halfSize = shape.halfSize;
    board.ListObject(tile);
    *object = tile;
    *collider = tile->collision;
}

void BoardLevel7::BuildWave(BoardLevel7& board, const char*, MeshMarker& marker, MeshWorld** object,
                            MeshCollision** collider)
{
    Graphics* graphics = board.app ? board.app->graphics : nullptr;
    if (graphics)
        graphics->dynamicMeshVertices = true;
    auto* wave = new WavyFloor(&board, PositionOf(marker), kWaveWorld);
    if (graphics)
        graphics->dynamicMeshVertices = false;
    wave->SetupGrid(kWaveSegments, kWaveAmplitude, kWaveCount, kWaveSpeed);
    board.ListObject(wave);
    *object = wave;
    *collider = wave->collision;
}

void BoardLevel7::CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider, MeshMarker* marker)
{
    BindMarker(*this, Binder::kRows, name, object, collider, marker);
}

void BoardLevel7::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (ball && hit.part && ball->reports) {
        const std::string& part = hit.part->name;
        if (Matches(part, "N:SQUAREWOBBLY", Match::Prefix)) {
            if (auto* tile = TouchedObject<WobblyTile>(hit))
                tile->Touch(ball);
        }
        if (Matches(part, "N:WAVY", Match::Prefix)) {
            if (auto* wave = TouchedObject<WavyFloor>(hit))
                wave->Touch(ball);
        }
    }
    Board::OnBallEvent(ball, hit);
}
