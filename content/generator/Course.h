#pragma once
// Builds a race course leg by leg: platforms along +z or -x (away from the race camera), ramps,
// steps, gaps for moving pieces, markers and trigger zones; then the goal, kill zone, lights and locus.

#include "content/generator/MeshKit.h"

namespace content {

struct LevelLook {
    std::string tile;   // floor texture: one of the game's floor tiles
    Vec3 trim;          // untextured sides and rails
    Vec3 fog, ambient;  // 0..1
    Vec3 sun;           // light colour
};

// A rectangular opening in a platform, for trapdoors and the like: centre distance along the
// platform from its start, sideways offset, half sizes.
struct FloorHole {
    float along = 0, side = 0, halfAlong = 0, halfSide = 0;
};

class Course {
public:
    explicit Course(const LevelLook& look);

    // Floor along the current direction; rails on both sides unless rails is false.
    void Flat(float length, float width = 320, bool rails = true, const FloorHole* hole = nullptr);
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
    void Zone(const std::string& name, Vec3 centre, Vec3 halfSize);
    void Path(const std::string& name, const std::vector<Vec3>& points);
    void SafeSpot(Vec3 position, const std::string& suffix = "");

    // Start markers at the cursor on a first platform.
    void Start(float width = 320);
    // The goal pad under an arch with the goal picture facing the player: a board or a round sign.
    enum class GoalSign { Board, Round };
    void Goal(float length = 300, float width = 320, GoalSign sign = GoalSign::Board);
    // withLocus: add the centre-line path the race camera leans toward (one-player races use it).
    WorldFile Finish(bool withLocus = true);

    const LevelLook look;
    float floorThickness = 40;

private:
    void FloorSlab(const std::vector<Vec3>& top, bool rails);
    Strips Rails(const std::vector<Vec3>& top) const;
    void AddLeaf(const std::vector<PartSpec>& parts);

    WorldFile world;
    Vec3 cursor{0, 0, 0};
    char direction = 'Z';
    float lastWidth = 320;
    Vec3 lastStart, lastEnd;
    std::vector<Vec3> locus;
    int safeCount = 0;
};

}  // namespace content
