/*
 * Builds a race from seven preloaded tile worlds and one wave floor, and passes the balls' touches
 * on to them. The constructor loads the tile worlds and gives the binder its table, so both are
 * ready before level markers are turned into objects. During play OnBallEvent looks at the name of
 * the part a ball hit, finds the object behind it and calls its Touch, then lets the base board
 * handle the same hit.
 */
#include "game/courses/races/BoardLevel7.h"

#include <cstdio>
#include <iterator>

#include "engine/app/App.h"
#include "engine/graphics/Graphics.h"
#include "game/ball/Ball.h"
#include "game/board/NameMatch.h"
#include "game/courses/parts/ObjectBuilders.h"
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

// The wave floor loads a world of its own, whose vertices it moves.
void BuildWavyFloor(BoardLevel7& board, const char*, MeshMarker& marker, MeshWorld** object,
                    MeshCollision** collider)
{
    Graphics* graphics = board.app ? board.app->graphics : nullptr;
    // The flag is up just while the wave floor is constructed, because the world it loads there
    // needs vertices that can be moved; left up, it would still be set for whatever is loaded
    // next.
    if (graphics)
        graphics->dynamicMeshVertices = true;
    auto* wave = new WavyFloor(&board, marker.Position(), kWaveWorld);
    if (graphics)
        graphics->dynamicMeshVertices = false;
    wave->SetupGrid(kWaveSegments, kWaveAmplitude, kWaveCount, kWaveSpeed);
    board.KeepObject(wave, object, collider);
}

const BinderRow<BoardLevel7> kBinder[] = {
    {"WOBBLY1", Match::Prefix, false, BuildWobblyTile<0>},
    {"WOBBLY2", Match::Prefix, false, BuildWobblyTile<1>},
    {"WOBBLY3", Match::Prefix, false, BuildWobblyTile<2>},
    {"WOBBLY4", Match::Prefix, false, BuildWobblyTile<3>},
    {"WOBBLY5", Match::Prefix, false, BuildWobblyTile<4>},
    {"WOBBLY6", Match::Prefix, false, BuildWobblyTile<5>},
    {"WOBBLY7", Match::Prefix, false, BuildWobblyTile<6>},
    {"WAVY1", Match::Prefix, false, BuildWavyFloor},
};

// Each tile shape needs a world in tileWorlds, so the build stops if one count changes without the
// other.
static_assert(std::size(kWobblyTileShapes) == BoardLevel7::kTileCount);

} // namespace

BoardLevel7::BoardLevel7(BoardHost* host) : RaceBoard(host, kRaceNumber)
{
    for (int i = 0; i < kTileCount; ++i) {
        char name[32];
        // Index 0 holds Level7-Wobbly1 and index 6 holds Level7-Wobbly7, the same shift by one as
        // in the binder's rows.
        std::snprintf(name, sizeof name, "Levels\\Level7-Wobbly%d", i + 1);
        tileWorlds[i] = PreloadWorld(name);
    }
    binder = MarkerBinder(kBinder);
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
