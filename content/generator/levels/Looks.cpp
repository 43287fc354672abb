// The twelve looks, one a race: its surfaces, edges, supports, land, fog and light. Each arena
// wears the look of its race.

#include "content/generator/levels/LevelKit.h"

namespace content {

namespace {

Material Shine(Material m, float shine, float power = 24) {
    m.specular = {shine, shine, shine, 1};
    m.power = power;
    return m;
}

LevelLook Make(const char* tile, Vec3 trim, Vec3 fog, Vec3 ambient, Vec3 sun, const char* floor, const char* side,
               Material edge, EdgeStyle edges, SupportStyle support, SceneryStyle land) {
    LevelLook look;
    look.tile = tile;
    look.trim = trim;
    look.fog = fog;
    look.ambient = ambient;
    look.sun = sun;
    look.floor = Tex(floor);
    look.side = Tex(side);
    look.edge = edge;
    look.edgeStyle = edges;
    look.support = support;
    look.scenery = land;
    return look;
}

std::vector<LevelLook> Looks() {
    std::vector<LevelLook> looks;
    // 1 Warm-Up: a garden path on floating islands over a meadow
    looks.push_back(Make("pinkchecker.bmp", {0.95f, 0.6f, 0.8f}, {0.72f, 0.84f, 0.96f}, {0.36f, 0.36f, 0.4f}, {1, 0.95f, 0.85f},
                         "paving.png", "earth.png", Shine(Col(0.97f, 0.96f, 0.92f), 0.2f), EdgeStyle::Fence, SupportStyle::Island,
                         SceneryStyle::Meadow));
    // 2 Beginner: terracotta terraces on sandstone columns over a lake
    looks.push_back(Make("orangechecker.bmp", {1, 0.75f, 0.4f}, {0.98f, 0.86f, 0.7f}, {0.38f, 0.34f, 0.3f}, {1, 0.9f, 0.75f},
                         "terracotta.png", "sandstone.png", Tex("sandstone.png"), EdgeStyle::Balustrade, SupportStyle::Column,
                         SceneryStyle::Lake));
    // 3 Intermediate: slate ledges on rock spires in a canyon at dusk, roped edges
    looks.push_back(Make("bluechecker.bmp", {0.5f, 0.6f, 1}, {0.55f, 0.58f, 0.8f}, {0.3f, 0.3f, 0.4f}, {1, 0.78f, 0.62f},
                         "slate.png", "canyonrock.png", Tex("wood.png"), EdgeStyle::Rope, SupportStyle::Spire, SceneryStyle::Canyon));
    looks.back().sunFrom = {2600, 1100, 900};
    // 4 Dizzy: a boardwalk on stilts over a tar swamp, logs for edges
    looks.push_back(Make("greenchecker.bmp", {0.5f, 0.85f, 0.5f}, {0.42f, 0.52f, 0.38f}, {0.34f, 0.38f, 0.3f}, {0.92f, 0.95f, 0.78f},
                         "planks.png", "planks.png", Tex("bark.png"), EdgeStyle::Logs, SupportStyle::Stilts, SceneryStyle::Swamp));
    // 5 Tower: flagstones between battlements on castle towers over the fields
    looks.push_back(Make("yelllowchecker.png", {1, 0.85f, 0.4f}, {0.88f, 0.86f, 0.78f}, {0.36f, 0.35f, 0.32f}, {1, 0.95f, 0.8f},
                         "flagstone.png", "castlewall.png", Tex("castlewall.png"), EdgeStyle::Battlement, SupportStyle::Tower,
                         SceneryStyle::Castle));
    // 6 Up: stone ledges on cliffs, climbing among the peaks
    looks.push_back(Make("purplechecker.bmp", {0.75f, 0.55f, 1}, {0.8f, 0.74f, 0.92f}, {0.36f, 0.32f, 0.42f}, {1, 0.92f, 0.95f},
                         "ledgestone.png", "cliff.png", Tex("cliff.png"), EdgeStyle::Rocks, SupportStyle::Cliff, SceneryStyle::Mountains));
    // 7 Expert: a workshop's benches with steel rules for edges, over a floor of giant tools
    looks.push_back(Make("redchecker.bmp", {1, 0.5f, 0.5f}, {0.62f, 0.52f, 0.46f}, {0.36f, 0.33f, 0.3f}, {1, 0.92f, 0.8f},
                         "workbench.png", "treadplate.png", Shine(Col(0.72f, 0.74f, 0.78f), 0.8f), EdgeStyle::Ruler, SupportStyle::Legs,
                         SceneryStyle::Workshop));
    looks.back().sunFrom = {500, 3000, 700};
    // 8 Odd: op-art floors with glowing edges, floating in a violet void among tumbling shapes
    looks.push_back(Make("orangebrick.png", {1, 0.6f, 0.3f}, {0.26f, 0.1f, 0.36f}, {0.42f, 0.34f, 0.48f}, {1, 0.86f, 0.95f},
                         "opart.png", "oddwall.png", Col(0.2f, 0.08f, 0.28f), EdgeStyle::Neon, SupportStyle::None, SceneryStyle::Void));
    // 9 Toob: steel floors in glass tubes and open troughs, on pipes over the pipe works
    looks.push_back(Make("toobchecker.png", {0.4f, 0.8f, 0.9f}, {0.66f, 0.78f, 0.88f}, {0.34f, 0.38f, 0.42f}, {0.95f, 0.98f, 1},
                         "steelpanel.png", "metal.png", Shine(Col(0.7f, 0.78f, 0.85f), 0.8f), EdgeStyle::Tube, SupportStyle::Pipes,
                         SceneryStyle::Pipeworks));
    looks.back().valves = true;
    // 10 Wobbly: glazed tiles with tiled curbs over the sea
    looks.push_back(Make("brightgreenchecker.bmp", {0.6f, 0.9f, 0.4f}, {0.68f, 0.88f, 0.84f}, {0.38f, 0.42f, 0.38f}, {1, 0.98f, 0.9f},
                         "glazedtile.png", "glazedtile.png", Col(0.92f, 0.95f, 0.9f), EdgeStyle::TileCurb, SupportStyle::None,
                         SceneryStyle::Sea));
    looks.back().floorRepeat = 128;
    looks.back().sideRepeat = 128;
    // 11 Sky: marble walks with balustrades high over the clouds
    looks.push_back(Make("skychecker.png", {0.8f, 0.9f, 1}, {0.58f, 0.76f, 1}, {0.44f, 0.44f, 0.5f}, {1, 1, 0.95f},
                         "marble.png", "marble.png", Tex("marble.png"), EdgeStyle::Balustrade, SupportStyle::None, SceneryStyle::Clouds));
    looks.back().landDepth = 450;
    // 12 Master: dark marble and gold over golden clouds; its stretches are gilded earlier races
    looks.push_back(Make("greyoutlinechecker.png", {0.84f, 0.74f, 0.3f}, {0.3f, 0.2f, 0.38f}, {0.38f, 0.34f, 0.4f}, {1, 0.9f, 0.7f},
                         "darkmarble.png", "gold.png", Shine(Tex("gold.png"), 1, 30), EdgeStyle::GoldRail, SupportStyle::GoldColumn,
                         SceneryStyle::Treasure));
    return looks;
}

}  // namespace

const LevelLook& RaceLook(int race) {
    static const std::vector<LevelLook> looks = Looks();
    return looks[static_cast<std::size_t>(std::clamp(race, 1, 12) - 1)];
}

LevelLook Gilded(int race) {
    LevelLook look = RaceLook(race);
    const LevelLook& master = RaceLook(12);
    look.side = master.side;
    look.edge = master.edge;
    look.edgeStyle = EdgeStyle::GoldRail;
    look.support = SupportStyle::GoldColumn;
    look.floorRepeat = 256;
    return look;
}

void Bumper(Course& c, int number, Vec3 at) {
    const Vec3 trim = c.Look().trim;
    const Material body = Shine(Col(trim.x, trim.y * 0.8f, trim.z * 0.8f), 1, 30);
    Strips bodyShape = CylinderShape(at + Vec3{0, 8, 0}, 28, 28, 44, 14);
    Append(bodyShape, CylinderShape(at + Vec3{0, 52, 0}, 28, 20, 8, 14));
    c.Piece("N:BUMPER" + std::to_string(number), body, bodyShape);
    Dressing dressing;
    if (c.Look().valves) {
        // a valve on the pipe works: a flange at its foot, a coupling round its middle and a
        // red handwheel on its stem
        const Pipework& pipe = PipeMaterials();
        Strips flange = CylinderShape(at, 38, 36, 8, 12);
        Append(flange, CylinderShape(at + Vec3{0, 28, 0}, 30, 30, 6, 12));
        const Vec3 hub = at + Vec3{0, 72, 0};
        Strips wheel = PipeRing(hub, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 14, 20, 2.5f, 0, 360, 10, true);
        for (const Vec3& spoke : {Vec3{16, 0, 0}, Vec3{0, 0, 16}}) Append(wheel, OrientedBox(hub, spoke, {0, 2, 0}, Cross({0, 1, 0}, spoke) * 0.15f));
        AddTo(dressing, "flange(NOCOLLIDE)(NOSHADOW)", pipe.flange, flange);
        AddTo(dressing, "pipe(NOCOLLIDE)(NOSHADOW)", pipe.steel, CylinderShape(at + Vec3{0, 60, 0}, 5, 5, 12, 6));
        AddTo(dressing, "valvewheel(NOCOLLIDE)(NOSHADOW)", Shine(Col(0.85f, 0.15f, 0.1f), 0.6f), wheel);
    } else {
        // a pinball bumper: the body that kicks (and glows) on a chrome skirt with a chrome band
        // round its middle, under a white cap
        const Material chrome = Shine(Col(0.8f, 0.82f, 0.86f), 1, 40), cap = Shine(Col(1, 1, 0.96f), 0.8f, 30);
        Strips skirt = CylinderShape(at, 36, 30, 8, 14);
        Append(skirt, CylinderShape(at + Vec3{0, 28, 0}, 30, 30, 5, 14));
        AddTo(dressing, "bumperskirt(NOCOLLIDE)(NOSHADOW)", chrome, skirt);
        AddTo(dressing, "bumpercap(NOCOLLIDE)(NOSHADOW)", cap, CylinderShape(at + Vec3{0, 60, 0}, 20, 12, 6, 14));
    }
    c.Dress(dressing);
}

}  // namespace content
