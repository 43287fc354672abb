// The twelve arenas, each in its race's look and of the outline its pieces call for: corner
// starts, spawn platforms just beyond the edge, stands, and each arena's own pieces.

#include "content/generator/levels/LevelKit.h"

#include <cmath>
#include <functional>

namespace content {

namespace {

constexpr float kPi = 3.14159265f;

// The outline of an arena's floor, seen from above.
enum class Outline { Disc, Octagon, Hexagon, Square, Bench, Bowl };

struct ArenaSpec {
    const char* file;
    int race;        // the race whose look it wears
    Outline outline;
    float size;      // how far the floor reaches from the middle toward +z (and, but for the bench, the other sides)
    std::function<void(Course&, float)> extras;
    // Where the spawn platforms stand, as sides of the floor: 'N' +z, 'E' +x, 'S' -z, 'W' -x.
    const char* platformSides = "NESW";
    // A ring of a disc floor between these radii is glass (none when both are 0).
    float glassFrom = 0, glassTo = 0;
    // What is painted on a plain floor, drawn before the floor's top: the depth test then turns
    // away the top where the paint lies instead of shading it and painting over it.
    std::function<Dressing(float)> floorMarks = {};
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
// The Beginner bowl's rim stands this much above its flat middle.
constexpr float kBowlRim = 40;
const Material kHidden = Col(1, 1, 1, 0);

Vec3 SideDirection(char side) {
    switch (side) {
        case 'N': return {0, 0, 1};
        case 'E': return {1, 0, 0};
        case 'S': return {0, 0, -1};
        default: return {-1, 0, 0};
    }
}

// The floor's corners around the middle, and how far its edge reaches toward each side.
std::vector<Vec3> Corners(Outline outline, float h) {
    switch (outline) {
        case Outline::Disc:
        case Outline::Bowl: return Ring({0, 0, 0}, h, 24, 7.5f);
        case Outline::Octagon: return Ring({0, 0, 0}, h / std::cos(kPi / 8), 8, 22.5f);
        case Outline::Hexagon: return Ring({0, 0, 0}, h / std::cos(kPi / 6), 6, 0);
        case Outline::Bench: return {{-h, 0, -h * 0.65f}, {h, 0, -h * 0.65f}, {h, 0, h * 0.65f}, {-h, 0, h * 0.65f}};
        default: return {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
    }
}
float Reach(const std::vector<Vec3>& corners, Vec3 direction) {
    float most = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // the edge's crossing of the direction, or a corner that lies on it
        Vec3 a = corners[i], b = corners[(i + 1) % corners.size()];
        float da = Dot(a, direction), db = Dot(b, direction);
        Vec3 across{direction.z, 0, -direction.x};
        float sa = Dot(a, across), sb = Dot(b, across);
        if ((sa <= 0 && sb >= 0) || (sa >= 0 && sb <= 0)) {
            float t = std::fabs(sa - sb) < 1e-4f ? 0 : sa / (sa - sb);
            most = std::max(most, da + (db - da) * t);
        }
    }
    return most;
}

// The platform and, on its top, the safe spot a ball that comes back is put on.
void SpawnPlatform(Course& c, Vec3 at, int number) {
    c.Marker("PLATFORM", at + Vec3{0, kPlatformHome, 0});
    c.Marker("SAFESPOT-PLATFORM" + std::to_string(number), at + Vec3{0, kPlatformHome + kPlatformTop, 0});
    c.Piece("platformstop(NOSHADOW)", kHidden, CylinderShape(at - Vec3{0, kStopBelowFloor + 5, 0}, 8, 8, 5, 8));
}

// The Beginner bowl: a flat middle, then a ring that rises to the rim (drawn and solid).
void BowlRing(Course& c, float h) {
    const std::vector<Vec3> inner = Ring({0, 0, 0}, h * 0.55f, 24, 7.5f), outer = Ring({0, kBowlRim, 0}, h, 24, 7.5f);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        std::size_t j = (i + 1) % inner.size();
        c.Slab({inner[i], outer[i], outer[j], inner[j]});
    }
}

// A disc floor with a ring of glass let into it. The floor a ball meets is the whole disc; it is
// drawn in steel inside and outside the ring and in glass over it, so that what runs under the
// ring shows.
void GlassRingFloor(Course& c, const std::vector<Vec3>& disc, float from, float to) {
    c.HiddenSlab(disc);
    const LevelLook& look = c.Look();
    const Vec3 up{0, 1, 0}, down{0, -c.floorThickness, 0};
    const std::vector<Vec3> inner = Ring({0, 0, 0}, from, 24, 7.5f), outer = Ring({0, 0, 0}, to, 24, 7.5f);
    Strips tops = {Polygon(inner, up, look.floorRepeat)}, walls, rim, glass;
    // a wall down from the edge a to b, facing away from the middle or toward it
    auto wall = [&](Strips& into, Vec3 a, Vec3 b, float facing) {
        Vec3 out = (a + b) * (0.5f * facing);
        into.push_back(Polygon({a, b, b + down, a + down}, out, look.sideRepeat));
    };
    for (std::size_t i = 0; i < disc.size(); ++i) {
        const std::size_t j = (i + 1) % disc.size();
        tops.push_back(Polygon({outer[i], disc[i], disc[j], outer[j]}, up, look.floorRepeat));
        glass.push_back(Polygon({inner[i], outer[i], outer[j], inner[j]}, up));
        wall(walls, inner[i], inner[j], 1);
        wall(walls, outer[i], outer[j], -1);
        wall(rim, disc[i], disc[j], 1);
    }
    c.Dress({{"side(NOCOLLIDE)", look.side, walls},
             {"floor(NOCOLLIDE)", look.floor, tops},
             {"flange(NOCOLLIDE)(NOSHADOW)", PipeMaterials().flange, rim},
             {"T:glassfloor(NOCOLLIDE)", PipeMaterials().glass, glass}});
}

// The Odd arena's two walls to roll on: one by the west edge for gravity toward -x, one by the
// north edge for gravity toward +z. A pad on the floor before each turns a ball's gravity toward
// the wall; a band along the wall's top turns it back down, and the ball drops to the floor. Each
// wall stands at a slant to its gravity, so that a ball on it always runs down the slant to the
// wall's open end and falls off it sideways into a limit far out: on a wall a computer ball is
// steered only up and down (and, on the west one, along it, more weakly than the slant pulls), so
// a wall it could stand still on would keep it there for good. The west and north platforms
// stand beside the walls' open ends.
void GravityWalls(Course& c, float h) {
    constexpr float kWallHeight = 500, kWallThickness = 40, kPadFrom = 150, kPadTo = 260, kBand = 60;
    // The slants: steeper on the west wall, whose balls are also steered along it.
    constexpr float kWestSlant = 30 * kPi / 180, kNorthSlant = 10 * kPi / 180;
    // Zones are upright boxes: a slanted strip is laid as boxes this long.
    constexpr float kZoneStep = 40;
    const Material wall = Tex("oddwall.png");
    const Material pad = Col(1, 0.85f, 0.2f, 0.8f);
    // The walls' faces run from their open ends on the floor's edges, the west one from
    // (-h, -100) toward the north-east, the north one from (100, h) toward the west and a little
    // south, to the corner where they meet. `open` is the side the balls roll on.
    struct Wall {
        Vec3 end, along, open;
        float length;
    };
    const Vec3 westEnd{-h, 0, -100}, northEnd{100, 0, h};
    const Vec3 westAlong{std::sin(kWestSlant), 0, std::cos(kWestSlant)};
    const Vec3 northAlong{-std::cos(kNorthSlant), 0, -std::sin(kNorthSlant)};
    // The corner: westEnd + westAlong s = northEnd + northAlong t.
    const float det = westAlong.x * -northAlong.z + northAlong.x * westAlong.z;
    const Vec3 gap = northEnd - westEnd;
    const float s = (gap.x * -northAlong.z + northAlong.x * gap.z) / det;
    const float t = (westAlong.x * gap.z - westAlong.z * gap.x) / det;
    const Wall walls[] = {
        {westEnd, westAlong, {westAlong.z, 0, -westAlong.x}, s},
        {northEnd, northAlong, {-northAlong.z, 0, northAlong.x}, t},
    };
    const char* const padZones[] = {"E:GRAVITY<TYPE>X</TYPE>", "E:GRAVITY<TYPE>Z</TYPE>"};
    const char* const names[] = {"westwall", "northwall"};
    const char* const padNames[] = {"westpad(NOCOLLIDE)", "northpad(NOCOLLIDE)"};
    // Upright boxes along a strip beside a wall, from `from` to `to` out from its face.
    auto stripZones = [&](const Wall& w, const std::string& name, float from, float to, float y, float halfY) {
        const int count = int(std::ceil(w.length / kZoneStep));
        const float step = w.length / float(count), across = (to - from) / 2;
        const Vec3 half{std::fabs(w.along.x) * step / 2 + std::fabs(w.open.x) * across, halfY,
                        std::fabs(w.along.z) * step / 2 + std::fabs(w.open.z) * across};
        for (int i = 0; i < count; ++i)
            c.Zone(name, w.end + w.along * (step * (float(i) + 0.5f)) + w.open * ((from + to) / 2) + Vec3{0, y, 0}, half);
    };
    for (int i = 0; i < 2; ++i) {
        const Wall& w = walls[i];
        // Past the corner by the thickness, so that the two walls close it.
        const float length = w.length + kWallThickness;
        const Vec3 centre = w.end + w.along * (length / 2) - w.open * (kWallThickness / 2) + Vec3{0, kWallHeight / 2, 0};
        // The box's axes keep the unit box's hand, or its faces would turn inward and let the
        // balls through from outside.
        const float hand = w.along.x * w.open.z - w.along.z * w.open.x;
        const Vec3 halfAlong = w.along * (hand > 0 ? length / 2 : -length / 2);
        c.Piece(names[i], wall, OrientedBox(centre, halfAlong, {0, kWallHeight / 2, 0}, w.open * (kWallThickness / 2), 128));
        stripZones(w, padZones[i], kPadFrom, kPadTo, 20, 20);
        stripZones(w, "E:GRAVITY<TYPE>NORMAL</TYPE>", 0, kBand, kWallHeight - kBand / 2, kBand / 2);
        // Drawn with its edge along the wall first, so that it faces up.
        const Vec3 padStart = w.end + w.open * kPadFrom + Vec3{0, 1, 0};
        const Vec3 along = i == 0 ? w.along * w.length : w.along * -w.length;
        c.Piece(padNames[i], pad, {Quad(i == 0 ? padStart : padStart + w.along * w.length, along, w.open * (kPadTo - kPadFrom))});
    }
    // Sideways falls end in these, as downward ones in the limit under everything.
    c.Zone("E:LIMIT", {-h - 1500, 0, 0}, {100, 2500, 2500});
    c.Zone("E:LIMIT", {0, 0, h + 1500}, {2500, 2500, 100});
    SpawnPlatform(c, {-h - kPlatformBeyondEdge, 0, -h * 0.6f}, 3);
    SpawnPlatform(c, {h * 0.6f, 0, h + kPlatformBeyondEdge}, 4);
}

// The Tower yard's corner towers, standing clear of the floor's corners.
void YardTowers(Course& c, float h) {
    Dressing towers;
    const Material wall = Tex("castlewall.png"), roof = Tex("rooftiles.png");
    for (Vec3 corner : {Vec3{-1, 0, -1}, Vec3{1, 0, -1}, Vec3{1, 0, 1}, Vec3{-1, 0, 1}}) {
        Vec3 at = corner * (h + 120);
        AddTo(towers, "yardtower", wall, CylinderShape(at - Vec3{0, 600, 0}, 90, 90, 860, 12, 256));
        Strips top;
        for (int i = 0; i < 8; ++i) {
            float a = i * kPi / 4;
            Vec3 m = at + Vec3{std::cos(a) * 84, 275, std::sin(a) * 84};
            Append(top, BoxShape(m - Vec3{14, 15, 14}, m + Vec3{14, 15, 14}, 64));
        }
        AddTo(towers, "yardtower", wall, top);
        AddTo(towers, "yardroof(NOCOLLIDE)", roof, Spike(Ring(at + Vec3{0, 290, 0}, 70, 12), at + Vec3{0, 470, 0}, 128));
    }
    c.Dress(towers);
}

// A flat ring round the middle, facing up.
Strips FlatRing(float inner, float outer, float height, float turn = 0) {
    const std::vector<Vec3> in = Ring({0, height, 0}, inner, 24, turn), out = Ring({0, height, 0}, outer, 24, turn);
    Strips ring;
    for (std::size_t i = 0; i < in.size(); ++i) {
        std::size_t j = (i + 1) % in.size();
        ring.push_back(Polygon({in[i], out[i], out[j], in[j]}, {0, 1, 0}));
    }
    return ring;
}

// A ring painted on the floor round the middle (drawn only): a target, a pad or a track.
void FloorRing(Course& c, float inner, float outer, const Material& material, float height = 1) {
    Dressing d;
    AddTo(d, "floorring(NOCOLLIDE)(NOSHADOW)", material, FlatRing(inner, outer, height));
    c.Dress(d);
}

// The Toob arena's floor is the lid of the pipe works, rimmed like a flange. Under its glass
// ring the ring main lies on the base's top, and from it five risers come up through the glass
// to the valves that are its bumpers.
constexpr float kJunctionGlassFrom = 200, kJunctionGlassTo = 300;
void PipeJunction(Course& c, float) {
    constexpr int kValves = 5, kPanes = 10;
    constexpr float kValveRing = 250, kMainDepth = 22;
    const Pipework& pipe = PipeMaterials();
    // the glass in a steel frame of panes, a glint across each
    Dressing d;
    Strips frame, glints;
    for (float r : {kJunctionGlassFrom, kJunctionGlassTo}) Append(frame, FlatRing(r - 5, r + 5, 0.5f, 7.5f));
    const float mid = (kJunctionGlassFrom + kJunctionGlassTo) * 0.5f, run = kJunctionGlassTo - kJunctionGlassFrom;
    for (int k = 0; k < kPanes; ++k) {
        const float a = k * 2 * kPi / kPanes;
        const Vec3 out{std::cos(a), 0, std::sin(a)}, across{-out.z, 0, out.x};
        Strip bar = Quad(out * kJunctionGlassFrom - across * 4 + Vec3{0, 0.5f, 0}, out * run, across * 8);
        OrientStrip(bar, {0, 1, 0});
        frame.push_back(bar);
        const Vec3 pane = Vec3{std::cos(a + kPi / kPanes), 0, std::sin(a + kPi / kPanes)} * mid + Vec3{0, 0.3f, 0};
        const Vec3 slant = Normalized(out + across * 0.8f);
        for (float shift : {-14.0f, 6.0f}) {
            Strip glint = Quad(pane + across * shift - slant * 32, slant * 64, Cross({0, 1, 0}, slant) * 5);
            OrientStrip(glint, {0, 1, 0});
            glints.push_back(glint);
        }
    }
    AddTo(d, "flange(NOCOLLIDE)(NOSHADOW)", pipe.flange, frame);
    AddTo(d, "T:glint(NOCOLLIDE)(NOSHADOW)", Col(1, 1, 1, 0.4f), glints);
    Strips main = Torus({0, -kMainDepth, 0}, kValveRing, 13, 20, 5);
    std::vector<Vec3> valves;
    for (int i = 0; i < kValves; ++i) {
        const float a = i * 2 * kPi / kValves;
        valves.push_back({std::cos(a) * kValveRing, 0, std::sin(a) * kValveRing});
        Append(main, Rod(valves.back() - Vec3{0, kMainDepth, 0}, valves.back(), 16, 16, 6));
    }
    AddTo(d, "pipe(NOCOLLIDE)(NOSHADOW)", pipe.steel, main);
    c.Dress(d);
    for (int i = 0; i < kValves; ++i) Bumper(c, i + 1, valves[static_cast<std::size_t>(i)]);
}

// The Sky arena's posts: a grid of six by six in the middle, then six along each edge.
constexpr std::size_t kSkyGridPosts = 36;
std::vector<Vec3> SkyPosts(float h) {
    const float y = -kPostBelowFloor;
    std::vector<Vec3> posts;
    for (int n = 0; n < int(kSkyGridPosts); ++n) posts.push_back({-375.0f + 150 * float(n % 6), y, -375.0f + 150 * float(n / 6)});
    for (int n = 0; n < 24; ++n) {
        int side = n / 6, k = n % 6;
        float t = -375.0f + 150 * float(k), e = h - 60;
        posts.push_back(side == 0 ? Vec3{t, y, -e} : side == 1 ? Vec3{e, y, t} : side == 2 ? Vec3{-t, y, e} : Vec3{-e, y, -t});
    }
    return posts;
}

WorldFile Arena(const ArenaSpec& arena) {
    // The floor's sides wear the race's floor tile: the first textured material of the level,
    // which the stands and the spawn platforms take. The base's colour comes first, the first
    // untextured one: the skins take it. Under a glass ring the base shows through it; under a
    // solid floor no view reaches it, and it is a block inside the floor that costs the drawing
    // nothing.
    LevelLook look = RaceLook(arena.race);
    look.side = Tex(look.tile);
    look.sideRepeat = 128;
    Course c(look);
    const float h = arena.size;
    const std::vector<Vec3> corners = Corners(arena.outline, h);
    Dressing base;
    AddTo(base, "base(NOCOLLIDE)(NOSHADOW)", Col(look.trim.x, look.trim.y, look.trim.z),
          arena.glassTo > 0 ? CylinderShape({0, -220, 0}, h * 0.35f, h * 0.5f, 180, 12) : BoxShape({-10, -30, -10}, {10, -10, 10}));
    c.Dress(base);
    if (arena.outline == Outline::Bowl) {
        c.Slab(Ring({0, 0, 0}, h * 0.55f, 24, 7.5f));
        BowlRing(c, h);
    } else if (arena.glassTo > 0) {
        GlassRingFloor(c, corners, arena.glassFrom, arena.glassTo);
    } else {
        c.Slab(corners, {}, arena.floorMarks ? arena.floorMarks(h) : Dressing{});
    }
    c.Marker("CAMERALOOKAT", {0, 0, 0});
    const Vec3 starts[4] = {{-h * 0.6f, 0, -h * 0.6f}, {h * 0.6f, 0, -h * 0.6f}, {-h * 0.6f, 0, h * 0.6f}, {h * 0.6f, 0, h * 0.6f}};
    for (int i = 0; i < 4; ++i) {
        Vec3 at = starts[i];
        // in the bowl the starts lie on its slope
        if (arena.outline == Outline::Bowl) at.y = kBowlRim * (std::hypot(at.x, at.z) - h * 0.55f) / (h * 0.45f);
        c.Marker("START2-" + std::to_string(i + 1), at);
    }
    c.Marker("START1-1", {0, 0, 0});
    int platform = 0;
    for (const char* side = arena.platformSides; *side; ++side) {
        const Vec3 d = SideDirection(*side);
        Vec3 at = d * (Reach(corners, d) + kPlatformBeyondEdge);
        if (arena.outline == Outline::Bowl) at.y = kBowlRim;
        SpawnPlatform(c, at, ++platform);
    }
    const float north = Reach(corners, {0, 0, 1}), west = Reach(corners, {-1, 0, 0});
    c.Marker("STANDS", {0, 0, north + 240});
    c.Marker("STANDS", {-west - 240, 0, 0}, 90);
    arena.extras(c, h);
    WorldFile world = c.Finish(false);
    // Balls come back on the platforms alone: the floor's own safe spots go.
    std::erase_if(world.markers, [](const WorldMarker& m) {
        return m.name.rfind("SAFESPOT", 0) == 0 && m.name.rfind("SAFESPOT-PLATFORM", 0) != 0;
    });
    return world;
}

std::vector<ArenaSpec> Arenas() {
    return {
        // a round lawn with a flower ring
        {"levels\\arena-WarmUp", 1, Outline::Disc, 600,
         [](Course& c, float h) { FloorRing(c, h * 0.25f, h * 0.32f, Col(1, 0.55f, 0.72f)); }},
        // a bowl: the bumpers stand in its flat middle, the rim rises round them
        {"levels\\arena-beginner", 2, Outline::Bowl, 620,
         [](Course& c, float) {
             for (int i = 0; i < 4; ++i) Bumper(c, i + 1, {i % 2 ? 170.0f : -170.0f, 0, i < 2 ? 170.0f : -170.0f});
         }},
        // a slate plateau in the canyon
        {"levels\\arena-intermediate", 3, Outline::Hexagon, 550,
         [](Course& c, float h) {
             // An enemy ball that chases whoever comes near, and a mouse trap off the middle.
             c.Marker("BADBALL<CHASE>400</CHASE>", {0, 0, 0});
             c.Marker("MOUSETRAP", {h * 0.35f, 0, -h * 0.35f}, 45);
         }},
        // a round boardwalk round the turntable
        {"levels\\arena-dizzy", 4, Outline::Disc, 650, [](Course& c, float) { c.Marker("SPINNY", {0, 1, 0}); }},
        // the castle yard: the turret in the middle, towers at the corners
        {"levels\\arena-tower", 5, Outline::Square, 650,
         [](Course& c, float h) {
             c.Marker("MACE", {-h * 0.3f, 0, 0}, 90);
             c.Marker("MACE", {h * 0.3f, 0, 0}, 270);
             c.Marker("CATAPULT", {0, 0, h * 0.7f});
             c.Marker("TURRET", {0, 0, 0});
             YardTowers(c, h);
         }},
        // a climbing arena: the lifter carries the balls up the cliff to the ledge
        {"levels\\arena-up", 6, Outline::Square, 600,
         [](Course& c, float h) {
             c.Marker("LIFTER200", {0, 1, h - 80});
             c.Piece("ledge", Tex("cliff.png"), BoxShape({-h, 0, h}, {h, 200, h + 250}, 128));
             c.Piece("ledgetop(NOCOLLIDE)", Tex("ledgestone.png"), {Quad({-h, 200.5f, h}, {0, 0, 250}, {2 * h, 0, 0}, 256)});
             SpawnPlatform(c, {0, 200, h + 250 + kPlatformBeyondEdge}, 4);  // up on the ledge
         },
         "ESW"},
        // a long workbench with a fan at each end
        {"levels\\arena-expert", 7, Outline::Bench, 650,
         [](Course& c, float h) {
             c.Marker("FAN", {h * 0.9f, 0, 0}, 0);
             c.Marker("FANSUPER", {-h * 0.9f, 0, 0}, 180);
         }},
        // walls to roll on
        {"levels\\arena-Odd", 8, Outline::Square, 600, [](Course& c, float h) { GravityWalls(c, h); }, "ES"},
        // the lid of a great pipe with a ring of valves for bumpers
        {"levels\\arena-Toob", 9, Outline::Disc, 600, PipeJunction, "NESW", kJunctionGlassFrom, kJunctionGlassTo},
        // tiles round the big wobbly one
        {"levels\\arena-Wobbly", 10, Outline::Octagon, 600, [](Course& c, float) { c.Marker("WOBBLY1", {0, 1, 0}); }},
        // a marble square in the sky with its grid of pop cylinders
        {"levels\\arena-Sky", 11, Outline::Square, 650,
         [](Course& c, float h) {
             const std::vector<Vec3> posts = SkyPosts(h);
             for (std::size_t n = 0; n < posts.size(); ++n) {
                 const bool grid = n < kSkyGridPosts;
                 const std::size_t number = grid ? n + 1 : n + 1 - kSkyGridPosts;
                 c.Marker((grid ? "POPCYLINDER" : "EDGECYLINDER") + std::to_string(number), posts[n]);
             }
             c.Marker("PILLAR", {h + 200, 0, h + 200});
             c.Marker("PILLAR", {-h - 200, 0, -h - 200});
         },
         "NESW", 0, 0,
         [](float h) {
             // the posts' places ringed in gold on the floor, so the grid shows while they are down
             Strips rings;
             for (const Vec3& at : SkyPosts(h)) {
                 const std::vector<Vec3> in = Ring(Vec3{at.x, 1, at.z}, 48, 8), out = Ring(Vec3{at.x, 1, at.z}, 60, 8);
                 for (std::size_t i = 0; i < in.size(); ++i)
                     rings.push_back(Polygon({in[i], out[i], out[(i + 1) % 8], in[(i + 1) % 8]}, {0, 1, 0}));
             }
             Dressing d;
             AddTo(d, "postrings(NOCOLLIDE)(NOSHADOW)", Tex("gold.png"), rings);
             return d;
         }},
        // a gold yard round the launch pad
        {"levels\\arena-Master", 12, Outline::Octagon, 650,
         [](Course& c, float) {
             c.Zone("E:LAUNCH", {0, 5, 0}, {40, 10, 40});
             c.Marker("LAUNCHPOINT", {0, 30, 0});
             FloorRing(c, 0, 55, Col(1, 0.3f, 0.2f, 1, 0.8f), 1.5f);
             FloorRing(c, 55, 80, Tex("gold.png"), 1.5f);
         }},
    };
}

}  // namespace

void GenerateArenas(Output& out) {
    for (const ArenaSpec& a : Arenas()) WriteLevel(out, a.file, Arena(a));
}

}  // namespace content
