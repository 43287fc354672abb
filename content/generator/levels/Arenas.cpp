// The twelve arenas: one wide floor with corner starts, spawn platforms and stands, and each
// arena's own pieces.

#include "content/generator/levels/LevelKit.h"

#include <cmath>
#include <functional>

namespace content {

namespace {

constexpr float kPi = 3.14159265f;

struct ArenaSpec {
    const char* file;
    LevelLook look;
    float size;  // half size of the main floor
    std::function<void(Course&, float)> extras;
    // Where the spawn platforms stand, as sides of the floor: 'N' +z, 'E' +x, 'S' -z, 'W' -x.
    const char* platformSides = "NESW";
};

// A spawn platform stands at home this high above the floor, just beyond the floor's edge. Below
// it a small stop catches the ray it sinks by, so that it comes to rest with its top level with
// the floor (it rests where the stop lies within 75 below it, and its top is 15 above it).
constexpr float kPlatformHome = 100;
constexpr float kPlatformTop = 15;
constexpr float kPlatformBeyondEdge = 72;
constexpr float kStopBelowFloor = 90;
// How far under the floor the Sky posts stand, so a sunk post's top stays below it.
constexpr float kPostBelowFloor = 2;
const Material kHidden = Col(1, 1, 1, 0);

Vec3 SideCentre(char side, float distance) {
    switch (side) {
        case 'N': return {0, 0, distance};
        case 'E': return {distance, 0, 0};
        case 'S': return {0, 0, -distance};
        default: return {-distance, 0, 0};
    }
}

// The platform and, on its top, the safe spot a ball that comes back is put on.
void SpawnPlatform(Course& c, Vec3 at, int number) {
    c.Marker("PLATFORM", at + Vec3{0, kPlatformHome, 0});
    c.Marker("SAFESPOT-PLATFORM" + std::to_string(number), at + Vec3{0, kPlatformHome + kPlatformTop, 0});
    c.Piece("platformstop(NOSHADOW)", kHidden, CylinderShape(at - Vec3{0, kStopBelowFloor + 5, 0}, 8, 8, 5, 8));
}

// The Odd arena's two walls to roll on: one along the west edge for gravity toward -x, one along
// the north edge for gravity toward +z. A pad on the floor before each turns a ball's gravity
// toward the wall; a band along the wall's top turns it back down, and the ball drops to the floor.
// A ball that rolls off a wall's end falls sideways into a limit far out. The west and north
// platforms stand beside the walls.
void GravityWalls(Course& c, float h) {
    constexpr float kWallHeight = 500, kWallThickness = 40, kPadFrom = 150, kPadTo = 260, kBand = 60;
    const Material wall = Tex("orangechecker.bmp");
    const Material pad = Col(1, 0.85f, 0.2f, 0.8f);
    const float westFrom = -100, northTo = 100;
    c.Piece("westwall", wall, BoxShape({-h - kWallThickness, 0, westFrom}, {-h, kWallHeight, h}, 128));
    c.Piece("northwall", wall, BoxShape({-h, 0, h}, {northTo, kWallHeight, h + kWallThickness}, 128));
    c.Zone("E:GRAVITY<TYPE>X</TYPE>", {-h + (kPadFrom + kPadTo) / 2, 20, (westFrom + h) / 2},
           {(kPadTo - kPadFrom) / 2, 20, (h - westFrom) / 2});
    c.Zone("E:GRAVITY<TYPE>Z</TYPE>", {(northTo - h) / 2, 20, h - (kPadFrom + kPadTo) / 2},
           {(northTo + h) / 2, 20, (kPadTo - kPadFrom) / 2});
    c.Piece("westpad(NOCOLLIDE)", pad, {Quad({-h + kPadFrom, 1, westFrom}, {0, 0, h - westFrom}, {kPadTo - kPadFrom, 0, 0})});
    c.Piece("northpad(NOCOLLIDE)", pad, {Quad({-h, 1, h - kPadTo}, {0, 0, kPadTo - kPadFrom}, {northTo + h, 0, 0})});
    c.Zone("E:GRAVITY<TYPE>NORMAL</TYPE>", {-h + kBand / 2, kWallHeight - kBand / 2, (westFrom + h) / 2},
           {kBand / 2, kBand / 2, (h - westFrom) / 2});
    c.Zone("E:GRAVITY<TYPE>NORMAL</TYPE>", {(northTo - h) / 2, kWallHeight - kBand / 2, h - kBand / 2},
           {(northTo + h) / 2, kBand / 2, kBand / 2});
    // Sideways falls end in these, as downward ones in the limit under everything.
    c.Zone("E:LIMIT", {-h - 1500, 0, 0}, {100, 2500, 2500});
    c.Zone("E:LIMIT", {0, 0, h + 1500}, {2500, 2500, 100});
    SpawnPlatform(c, {-h - kPlatformBeyondEdge, 0, -h * 0.6f}, 3);
    SpawnPlatform(c, {h * 0.6f, 0, h + kPlatformBeyondEdge}, 4);
}

WorldFile Arena(const ArenaSpec& arena) {
    Course c(arena.look);
    const float h = arena.size;
    // the floor around the origin, built as one wide platform so the first leaf is floor
    c.Gap(-h);
    c.Flat(2 * h, 2 * h, false);
    c.Marker("CAMERALOOKAT", {0, 0, 0});
    const Vec3 corners[4] = {{-h * 0.6f, 0, -h * 0.6f}, {h * 0.6f, 0, -h * 0.6f}, {-h * 0.6f, 0, h * 0.6f}, {h * 0.6f, 0, h * 0.6f}};
    for (int i = 0; i < 4; ++i) c.Marker("START2-" + std::to_string(i + 1), corners[i]);
    c.Marker("START1-1", {0, 0, 0});
    int platform = 0;
    for (const char* side = arena.platformSides; *side; ++side) SpawnPlatform(c, SideCentre(*side, h + kPlatformBeyondEdge), ++platform);
    c.Marker("STANDS", {0, 0, h + 240});
    c.Marker("STANDS", {-h - 240, 0, 0}, 90);
    arena.extras(c, h);
    WorldFile world = c.Finish(false);
    // Balls come back on the platforms alone: the floor's own safe spots go.
    std::erase_if(world.markers, [](const WorldMarker& m) {
        return m.name.rfind("SAFESPOT", 0) == 0 && m.name.rfind("SAFESPOT-PLATFORM", 0) != 0;
    });
    return world;
}

std::vector<ArenaSpec> Arenas() {
    auto none = [](Course&, float) {};
    return {
        {"levels\\arena-WarmUp", Look("pinkchecker.bmp", {0.95f, 0.6f, 0.8f}, {0.55f, 0.75f, 1}, {0.45f, 0.45f, 0.5f}), 600, none},
        {"levels\\arena-beginner", Look("orangechecker.bmp", {1, 0.75f, 0.4f}, {0.7f, 0.8f, 1}, {0.45f, 0.42f, 0.4f}), 600,
         [](Course& c, float) {
             for (int i = 0; i < 4; ++i) Bumper(c, i + 1, {i % 2 ? 200.0f : -200.0f, 0, i < 2 ? 200.0f : -200.0f});
         }},
        {"levels\\arena-intermediate", Look("bluechecker.bmp", {0.5f, 0.6f, 1}, {0.6f, 0.7f, 0.95f}, {0.4f, 0.4f, 0.5f}), 550,
         [](Course& c, float h) {
             // An enemy ball that chases whoever comes near, and a mouse trap off the middle.
             c.Marker("BADBALL<CHASE>400</CHASE>", {0, 0, 0});
             c.Marker("MOUSETRAP", {h * 0.35f, 0, -h * 0.35f}, 45);
         }},
        {"levels\\arena-dizzy", Look("greenchecker.bmp", {0.5f, 0.85f, 0.5f}, {0.7f, 0.9f, 0.7f}, {0.42f, 0.48f, 0.42f}), 650,
         [](Course& c, float) { c.Marker("SPINNY", {0, 1, 0}); }},
        {"levels\\arena-tower", Look("yelllowchecker.png", {1, 0.85f, 0.4f}, {0.8f, 0.8f, 0.95f}, {0.45f, 0.45f, 0.42f}), 650,
         [](Course& c, float h) {
             c.Marker("MACE", {-h * 0.3f, 0, 0}, 90);
             c.Marker("MACE", {h * 0.3f, 0, 0}, 270);
             c.Marker("CATAPULT", {0, 0, h * 0.7f});
             c.Marker("TURRET", {0, 0, 0});
         }},
        {"levels\\arena-up", Look("purplechecker.bmp", {0.75f, 0.55f, 1}, {0.85f, 0.75f, 1}, {0.45f, 0.4f, 0.5f}), 600,
         [](Course& c, float h) {
             c.Marker("LIFTER200", {0, 1, h - 80});
             c.Piece("ledge", Tex("purplebrick.png"), BoxShape({-h, 0, h}, {h, 200, h + 250}, 128));
             SpawnPlatform(c, {0, 200, h + 250 + kPlatformBeyondEdge}, 4);  // up on the ledge
         },
         "ESW"},
        {"levels\\arena-expert", Look("redchecker.bmp", {1, 0.5f, 0.5f}, {0.9f, 0.7f, 0.65f}, {0.45f, 0.38f, 0.38f}), 650,
         [](Course& c, float h) {
             c.Marker("FAN", {h * 0.9f, 0, 0}, 0);
             c.Marker("FANSUPER", {-h * 0.9f, 0, 0}, 180);
         }},
        {"levels\\arena-Odd", Look("orangebrick.png", {1, 0.6f, 0.3f}, {0.95f, 0.8f, 0.6f}, {0.48f, 0.42f, 0.36f}), 600,
         [](Course& c, float h) { GravityWalls(c, h); },
         "ES"},
        {"levels\\arena-Toob", Look("toobchecker.png", {0.4f, 0.8f, 0.9f}, {0.6f, 0.85f, 0.95f}, {0.4f, 0.45f, 0.5f}), 600,
         [](Course& c, float) {
             for (int i = 0; i < 5; ++i) {
                 float a = i * 2 * kPi / 5;
                 Bumper(c, i + 1, {std::cos(a) * 250, 0, std::sin(a) * 250});
             }
         }},
        {"levels\\arena-Wobbly", Look("brightgreenchecker.bmp", {0.6f, 0.9f, 0.4f}, {0.75f, 0.9f, 0.6f}, {0.45f, 0.5f, 0.4f}), 600,
         [](Course& c, float) {
             c.Marker("WOBBLY1", {0, 1, 0});
         }},
        {"levels\\arena-Sky", Look("skychecker.png", {0.8f, 0.9f, 1}, {0.55f, 0.75f, 1}, {0.5f, 0.5f, 0.55f}), 650,
         [](Course& c, float h) {
             const float y = -kPostBelowFloor;
             for (int n = 0; n < 36; ++n) c.Marker("POPCYLINDER" + std::to_string(n + 1), {-375.0f + 150 * (n % 6), y, -375.0f + 150 * (n / 6)});
             for (int n = 0; n < 24; ++n) {
                 int side = n / 6, k = n % 6;
                 float t = -375.0f + 150 * k, e = h - 60;
                 Vec3 p = side == 0 ? Vec3{t, y, -e} : side == 1 ? Vec3{e, y, t} : side == 2 ? Vec3{-t, y, e} : Vec3{-e, y, -t};
                 c.Marker("EDGECYLINDER" + std::to_string(n + 1), p);
             }
             c.Marker("PILLAR", {h + 200, 0, h + 200});
             c.Marker("PILLAR", {-h - 200, 0, -h - 200});
         }},
        {"levels\\arena-Master", Look("greyoutlinechecker.png", {0.7f, 0.7f, 0.75f}, {0.6f, 0.6f, 0.7f}, {0.45f, 0.45f, 0.48f}), 650,
         [](Course& c, float) {
             c.Zone("E:LAUNCH", {0, 5, 0}, {40, 10, 40});
             c.Marker("LAUNCHPOINT", {0, 30, 0});
         }},
    };
}

}  // namespace

void GenerateArenas(Output& out) {
    for (const ArenaSpec& a : Arenas()) WriteLevel(out, a.file, Arena(a));
}

}  // namespace content
