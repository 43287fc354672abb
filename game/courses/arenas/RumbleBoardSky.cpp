/*
 * Pops posts out of the floor on two separate countdowns. While markers are bound, the builders
 * file each post in grid or edges under the number in its marker's name, and UpdateLevel later
 * starts posts from those slots. The pattern functions go through PopGridCylinder, which skips
 * empty slots, so a level may lack some posts. Both timers begin at 0: the first pattern comes on
 * the first update after the race starts, the first edge pop on the very first update.
 */
#include "game/courses/arenas/RumbleBoardSky.h"

#include <cstdlib>
#include <cstring>

#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/audio/Sound.h"
#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "game/board/BoardHost.h"
#include "game/board/GlobalResources.h"
#include "game/board/NameMatch.h"
#include "game/courses/parts/ObjectBuilders.h"
#include "game/objects/PopCylinder.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/Model.h"

namespace {

const Color kSkyBlue(0.09f, 0.58f, 0.93f, 1.0f);
constexpr const char* kGridKeyword = "POPCYLINDER";
constexpr const char* kEdgeKeyword = "EDGECYLINDER";
// The grid cylinder the tick sound plays at.
constexpr int kTickCylinder = 9;

// The fixed patterns: the centre four, and the border ring.
constexpr int kCentre[] = {15, 16, 21, 22};
// The first and last rows, then what is left of the first and last columns, so that each corner is
// listed once: 20 posts.
constexpr int kBorder[] = {1, 2, 3, 4, 5, 6, 31, 32, 33, 34, 35, 36, 7, 13, 19, 25, 12, 18, 24, 30};
// Pattern 1: before each pick a fresh bound 5 + a draw below 5; the picks stop at the bound.
constexpr int kFewestPicks = 5;
constexpr int kPickSpread = 5;

Random& TheRandom() { return GlobalObjects::TheRandom(); }

template <size_t N>
void PopList(RumbleBoardSky& board, const int (&cylinders)[N])
{
    for (int n : cylinders)
        board.PopGridCylinder(n);
}

void PopCentre(RumbleBoardSky& board) { PopList(board, kCentre); }

void PopRandomPicks(RumbleBoardSky& board)
{
    // The bound is drawn again for each test. It is at least 5, so i = 0 to 4 always pass; from i
    // = 5 on, a low draw ends the loop, and i = 9 can't pass the highest bound, 9. That makes 5 to
    // 9 picks, and the same post may be picked twice.
    for (int i = 0; i < kFewestPicks + TheRandom().Get(kPickSpread); ++i)
        board.PopGridCylinder(TheRandom().Get(RumbleBoardSky::kGridCount) + 1);
}

void PopAll(RumbleBoardSky& board)
{
    for (int n = 1; n <= RumbleBoardSky::kGridCount; ++n)
        board.PopGridCylinder(n);
}

void PopBorder(RumbleBoardSky& board) { PopList(board, kBorder); }

void PopRow(RumbleBoardSky& board)
{
    const int row = TheRandom().Get(RumbleBoardSky::kGridSide);
    // Row 2 gives posts 13 to 18.
    for (int k = 1; k <= RumbleBoardSky::kGridSide; ++k)
        board.PopGridCylinder(RumbleBoardSky::kGridSide * row + k);
}

void PopColumn(RumbleBoardSky& board)
{
    const int column = TheRandom().Get(RumbleBoardSky::kGridSide);
    // Column 2 gives posts 3, 9, 15, 21, 27 and 33.
    for (int r = 0; r < RumbleBoardSky::kGridSide; ++r)
        board.PopGridCylinder(column + 1 + RumbleBoardSky::kGridSide * r);
}

// The position in this table is the pattern number PopPattern takes. UpdateLevel draws below
// kPatternCount, so an added entry joins the draw by itself.
constexpr void (*kPatterns[])(RumbleBoardSky&) = {PopCentre, PopRandomPicks, PopAll, PopBorder, PopRow, PopColumn};
constexpr int kPatternCount = int(sizeof kPatterns / sizeof kPatterns[0]);

// A sunk post lies under the floor's top, its foot a few units below the slab: only a view from
// under the floor's edge at a slant of about 30 degrees could reach it, and the arena's camera
// looks down from high above at 35 degrees or more. No view sees a sunk post.
PopCylinder* KeepPost(RumbleBoardSky& board, MeshMarker& marker, int look, MeshWorld** object, MeshCollision** collider)
{
    PopCylinder* cylinder = KeepPopCylinder(board, marker, look, object, collider);
    cylinder->hiddenWhenSunk = true;
    return cylinder;
}

// Grid cylinders alternate their two looks in a checkerboard.
void BuildGridCylinder(RumbleBoardSky& board, const char* name, MeshMarker& marker, MeshWorld** object,
                       MeshCollision** collider)
{
    const int n = std::atoi(name + std::strlen(kGridKeyword));
    const int a = n - 1;
    // Adding 2 keeps the result at 0 or 1 for a negative a: a name without digits gives n = 0 and
    // a = -1, whose remainder is -1, and the parity becomes 1.
    const int parity = ((a % 2) + 2) % 2;
    const bool oddRow = (a / RumbleBoardSky::kGridSide) % 2 != 0;
    // Even rows flip the parity. Post 1 (a = 0, row 0) gets look 1, post 2 look 0, and post 7 (a =
    // 6, row 1) look 0, so neighbours differ along rows and columns alike.
    PopCylinder* cylinder = KeepPost(board, marker, oddRow ? parity : 1 - parity, object, collider);
    // A post numbered outside 1-36 is still built, but it has no slot and no pattern reaches it.
    if (n >= 1 && n <= RumbleBoardSky::kGridCount)
        board.grid[a] = cylinder;
}

void BuildEdgeCylinder(RumbleBoardSky& board, const char* name, MeshMarker& marker, MeshWorld** object,
                       MeshCollision** collider)
{
    const int n = std::atoi(name + std::strlen(kEdgeKeyword));
    PopCylinder* cylinder = KeepPost(board, marker, n % 2 != 0 ? 1 : 0, object, collider);
    // Edge posts follow the same rule with 1-24; one outside it is built but not started from
    // here.
    if (n >= 1 && n <= RumbleBoardSky::kEdgeCount)
        board.edges[n - 1] = cylinder;
}

const BinderRow<RumbleBoardSky> kBinder[] = {
    {kGridKeyword, Match::Prefix, true, BuildGridCylinder},
    {kEdgeKeyword, Match::Prefix, true, BuildEdgeCylinder},
};

} // namespace

RumbleBoardSky::RumbleBoardSky(BoardHost* host) : ArenaBoard(host, 11)
{
    Graphics* graphics = app ? app->graphics : nullptr;
    pillarModel = std::make_unique<Model>(graphics);
    pillarModel->Load("meshes\\skypillar", true);
    cylinderWorlds[0] = std::make_unique<MeshWorld>(graphics, "levels\\level9-popcylinder1");
    cylinderWorlds[1] = std::make_unique<MeshWorld>(graphics, "levels\\level9-popcylinder2");
    binder = MarkerBinder(kBinder);
}

// Defined here because unique_ptr needs the full Model type to delete it, and the header only
// declares the class.
RumbleBoardSky::~RumbleBoardSky() = default;

void RumbleBoardSky::LoadOwnStep()
{
    if (!levelWorld)
        return;
    for (auto& marker : levelWorld->data->markers) {
        // The list holds plain pointers into the level's data, so the markers must outlive it.
        if (Matches(marker->name, "PILLAR", Match::Prefix))
            pillars.Add(marker.get());
    }
}

void RumbleBoardSky::PopGridCylinder(int n)
{
    if (n >= 1 && n <= kGridCount && grid[n - 1])
        grid[n - 1]->Start();
}

void RumbleBoardSky::PlayTick()
{
    Sound* tick = host->resources ? host->resources->soundPlatformtick : nullptr;
    if (!tick)
        return;
    // Slot 8 holds post 9; the level may not have it, and then the sound plays without a position.
    if (const PopCylinder* at = grid[kTickCylinder - 1])
        tick->PlayAt(at->position.x, at->position.y, at->position.z, 1.0f);
    else
        tick->Play(1.0f);
}

void RumbleBoardSky::PopPattern(int pattern)
{
    PlayTick();
    // A number outside the table pops nothing, though the tick has already sounded.
    if (pattern >= 0 && pattern < kPatternCount)
        kPatterns[pattern](*this);
}

void RumbleBoardSky::UpdateLevel()
{
    Board::UpdateLevel();
    // The test of raceStarted comes first, so popTimer stands still until the race starts.
    if (raceStarted && --popTimer <= 0) {
        popTimer = kPatternPeriod;
        PopPattern(TheRandom().Get(kPatternCount));
    }
    // This countdown doesn't wait for the race. It fires on reaching -1, so edge pops come 251
    // updates apart, while patterns, which fire at 0, come 800 apart.
    if (--edgeTimer >= 0)
        return;
    PlayTick();
    for (int group = 0; group < kEdgeGroups; ++group) {
        // Each group has its own draw, so a round may start none of the four or all of them; the
        // tick sounds either way.
        if (TheRandom().Get(2) != 0)
            continue;
        for (int k = 0; k < kGridSide; ++k) {
            // Group 1 covers slots 6 to 11, which are edge posts 7 to 12.
            if (PopCylinder* cylinder = edges[group * kGridSide + k])
                cylinder->Start();
        }
    }
    edgeTimer = kEdgePeriod;
}

void RumbleBoardSky::DrawProps(Graphics* graphics)
{
    Board::DrawProps(graphics);
    if (pillarModel)
        DrawModelAtMarkers(*pillarModel, pillars);
}

void RumbleBoardSky::SkinExtraMesh(MeshWorld* mesh)
{
    SkinExtraMeshRecoloured(mesh, kSkyBlue);
}
