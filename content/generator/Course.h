#pragma once
// Builds a race course leg by leg: platforms along +z or -x (away from the race camera), ramps,
// steps, gaps for moving pieces, markers and trigger zones; then the goal, kill zone, lights and
// locus. Every floor is dressed in its level's look: its surfaces, its edges, what stands under
// it, and the land far below the course.

#include "content/generator/MeshKit.h"

namespace content {

// How the edges of a floor look. Whatever the look, a ball meets the same low rail there.
enum class EdgeStyle { Plain, Fence, Balustrade, Rope, Logs, Battlement, Rocks, Ruler, Neon, Tube, TileCurb, GoldRail };
// What stands under a floor, down to the land below.
enum class SupportStyle { None, Island, Column, Spire, Stilts, Tower, Cliff, Legs, Pipes, GoldColumn };
// The land far below the course.
enum class SceneryStyle { Meadow, Lake, Canyon, Swamp, Castle, Mountains, Workshop, Void, Pipeworks, Sea, Clouds, Treasure };

struct LevelLook {
    std::string tile;  // the game's floor tile the level stands for: arena stands and platforms take it
    Vec3 trim;         // the untextured base colour (goal posts; arena stands copy it)
    Vec3 fog, ambient;
    Vec3 sun;              // light colour
    Vec3 sunFrom{1500, 2500, 600};
    Material floor;        // the tops of the floors
    float floorRepeat = 256;
    Material side;         // their sides and undersides
    float sideRepeat = 256;
    Material edge;         // the edges' own material (balusters, walls, rails)
    EdgeStyle edgeStyle = EdgeStyle::Plain;
    SupportStyle support = SupportStyle::None;
    SceneryStyle scenery = SceneryStyle::Meadow;
    // How far below the lowest floor the land lies (the Sky race's clouds lie higher).
    float landDepth = 1050;
    // Bumpers stand as the pipe works' valves instead of pinball bumpers.
    bool valves = false;
};

// A rectangular opening in a platform, for trapdoors and the like: centre distance along the
// platform from its start, sideways offset, half sizes.
struct FloorHole {
    float along = 0, side = 0, halfAlong = 0, halfSide = 0;
};

// Drawn-only geometry that dressing adds, gathered by part name and material.
using Dressing = std::vector<PartSpec>;
void AddTo(Dressing& dressing, const std::string& name, const Material& material, const Strips& strips);

class Course {
public:
    explicit Course(const LevelLook& look);

    // Floor along the current direction; rails on both sides unless rails is false. Its safe spot
    // stands at the fraction safeAlong of its length.
    void Flat(float length, float width = 320, bool rails = true, const FloorHole* hole = nullptr,
              float safeAlong = 0.5f);
    void Ramp(float length, float rise, float width = 320);
    // Turns to +z ('Z') or -x ('X'), filling the corner.
    void Turn(char direction);
    // Open space the cursor jumps over (a moving piece usually fills it); the floor after it is `drop` lower.
    void Gap(float length, float drop = 0);
    void Step(float drop) { cursor.y -= drop; }

    // Position relative to the last floor piece: fraction along it, sideways offset, height above its top.
    Vec3 OnLast(float fraction, float side = 0, float height = 0) const;
    Vec3 Cursor() const { return cursor; }
    Vec3 Forward() const;
    Vec3 Side() const;
    float Heading() const;  // marker turn (second angle) that faces along the course

    void Marker(const std::string& name, Vec3 position, float angle2 = 0);
    void MarkerWithMaterial(const std::string& name, Vec3 position, float angle2, const Material& material);
    // A named part of its own, e.g. a trigger zone or a bumper.
    void Piece(const std::string& name, const Material& material, const Strips& strips);
    // A solid slab of floor of any outline (convex, corners in order), dressed like the course's
    // floors; `edges` lists the corners that start an edge with a rail (edge i runs to i + 1).
    // `marks` lie on its top and come before the top in the drawing order, after its sides.
    void Slab(const std::vector<Vec3>& top, const std::vector<int>& edges = {}, const Dressing& marks = {});
    // A solid slab that is not drawn, under a floor drawn of other pieces (Dress).
    void HiddenSlab(const std::vector<Vec3>& top);
    // Drawn-only geometry, merged with its neighbours of the same material.
    void Dress(const Dressing& dressing);
    void Zone(const std::string& name, Vec3 centre, Vec3 halfSize);
    void Path(const std::string& name, const std::vector<Vec3>& points);
    void SafeSpot(Vec3 position, const std::string& suffix = "");

    // Start markers at the cursor on a first platform.
    void Start(float width = 320);
    // The goal pad under an arch with the goal picture facing the player: a board or a round sign.
    enum class GoalSign { Board, Round };
    void Goal(float length = 300, float width = 320, GoalSign sign = GoalSign::Board);
    // Floors built after this wear another look (the Master race visits the earlier races);
    // the fog, lights and land stay the first look's.
    void Restyle(const LevelLook& next);
    // withLocus: add the centre-line path the race camera leans toward (one-player races use it).
    WorldFile Finish(bool withLocus = true);

    const LevelLook& Look() const { return look; }
    float floorThickness = 40;

private:
    struct Footprint {
        std::vector<Vec3> top;
        float thickness;
        LevelLook look;
    };
    struct Placed {
        PartSpec part;
        bool merge;  // gathered with others of its name and material nearby
        bool scenery;
    };
    void FloorSlab(const std::vector<Vec3>& top, const std::vector<int>& railEdges, const Dressing& marks = {});
    void Rails(const std::vector<Vec3>& top, const std::vector<int>& edges);
    // The look's pipe round a floor between two rails (top corners in order, rails on edges 0
    // and 2).
    void Tube(const std::vector<Vec3>& top);
    void Add(const PartSpec& part, bool merge, bool scenery = false);
    std::vector<WorldNode> Leaves() const;

    LevelLook look;
    LevelLook firstLook;
    WorldFile world;
    std::vector<Placed> placed;
    std::vector<Footprint> footprints;
    Vec3 cursor{0, 0, 0};
    char direction = 'Z';
    float lastWidth = 320;
    Vec3 lastStart, lastEnd;
    std::vector<Vec3> locus;
    int safeCount = 0;
};

// The dressing of a look (Dressing.cpp): an edge from a to b (inward: toward the floor), the
// pipe round a floor's four top corners, what stands under a floor down to the land at landY,
// and the land itself around the course's box.
void DressEdge(const LevelLook& look, Vec3 a, Vec3 b, Vec3 inward, Dressing& out);
void DressTube(const LevelLook& look, const std::vector<Vec3>& top, Dressing& out);
void DressSupport(const LevelLook& look, const std::vector<Vec3>& top, float thickness, float landY, Dressing& out);
void DressLand(const LevelLook& look, const Box& course, float landY, Dressing& out);

// What the Tube look's pipes are made of, for whatever else is built of them.
struct Pipework {
    Material steel, flange, glass;
};
const Pipework& PipeMaterials();
// How far from a floor's middle line the Tube look's pipe round a floor of this width reaches
// out, its flanges included.
float TubeReach(float width);

}  // namespace content
