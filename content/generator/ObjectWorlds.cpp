// The object pieces: each a single-leaf world modelled at the origin in the frame its class moves it in.

#include "content/generator/LevelMap.h"
#include "content/generator/MeshKit.h"
#include "content/generator/Output.h"
#include "content/generator/levels/LevelKit.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr float kPi = 3.14159265f;

const Material kWood = Tex("wood.png");
const Material kMetal = Tex("metal.png");
const Material kRed = Col(0.85f, 0.15f, 0.15f, 1, 0.4f);
const Material kYellow = Col(1, 0.85f, 0.15f, 1, 0.4f);
const Material kGreen = Col(0.2f, 0.75f, 0.3f, 1, 0.3f);
const Material kGrey = Col(0.55f, 0.55f, 0.6f);

const Material kHazard = Tex("hazard.png");
const Material kTread = Tex("treadplate.png");
const Material kChrome = [] {
    Material m = Col(0.8f, 0.82f, 0.86f, 1, 1);
    m.power = 40;
    return m;
}();
const std::string kDecor = "(NOCOLLIDE)(NOSHADOW)";

// A blockdawg facing -z: a square body on the shoes its class draws, a head with a snout, floppy
// ears, a collar and a raised tail; `size` 1 is the small dawg.
WorldFile Dawg(float size, Vec3 fur, Vec3 eyes, bool big) {
    auto at = [size](float x, float y, float z) { return Vec3{x * size, y * size, z * size}; };
    const Material coat = Col(fur.x, fur.y, fur.z, 1, 0.25f), patch = Col(fur.x * 0.6f, fur.y * 0.6f, fur.z * 0.6f),
                   muzzle = Col(std::min(1.0f, fur.x * 1.4f + 0.15f), std::min(1.0f, fur.y * 1.4f + 0.12f), std::min(1.0f, fur.z * 1.3f + 0.1f));
    Strips body = OrientedBox(at(0, 54, 8), at(40, 0, 0), at(0, 32, 0), at(0, 0, 38));
    Append(body, OrientedBox(at(0, 80, -36), at(30, 0, 0), at(0, 24, 0), at(0, 0, 20)));
    Strips snout = OrientedBox(at(0, 68, -62), at(17, 0, 0), at(0, 12, 0), at(0, 0, 9));
    Strips spots = OrientedBox(at(41, 60, 14), at(1, 0, 0), at(0, 14, 0), at(0, 0, 12));
    Append(spots, OrientedBox(at(-41, 48, -2), at(1, 0, 0), at(0, 10, 0), at(0, 0, 16)));
    for (float side : {-1.0f, 1.0f})
        Append(spots, Rot(BoxShape(at(-4, -34, -9), at(4, 0, 9)), 0, 0, side * 20, at(side * 30, 100, -38)));
    Strips whites = SphereShape(at(-13, 88, -56), at(8, 8, 4), 4, 8);
    Append(whites, SphereShape(at(13, 88, -56), at(8, 8, 4), 4, 8));
    Strips dark = SphereShape(at(-13, 88, -60), at(4, 4, 2), 3, 6);
    Append(dark, SphereShape(at(13, 88, -60), at(4, 4, 2), 3, 6));
    Append(dark, SphereShape(at(0, 76, -72), at(7, 5, 4), 3, 6));
    if (big)  // a frown over the eyes
        for (float side : {-1.0f, 1.0f}) Append(dark, Rot(BoxShape(at(-10, -2, -2), at(10, 2, 2)), 0, 0, side * -20, at(side * 13, 99, -57)));
    Strips collar = OrientedBox(at(0, 60, -18), at(36, 0, 0), at(0, 6, 0), at(0, 0, 5));
    Strips studs;
    if (big)
        for (float x = -28; x <= 28; x += 14) Append(studs, Spike(Ring(at(x, 60, -23), 4 * size, 4, 45), at(x, 60, -32)));
    // a tail raised high with a pale tip, so that a dawg seen from behind is one
    Strips tail = Rod(at(0, 74, 44), at(0, 112, 70), 7 * size, 4 * size, 6);
    Strips tip = SphereShape(at(0, 113, 71), at(6, 6, 6), 3, 6);
    return ObjectWorldOf({{"dawg", coat, body},
                          {"snout" + kDecor, muzzle, snout},
                          {"markings" + kDecor, patch, spots},
                          {"eyes" + kDecor, Col(eyes.x, eyes.y, eyes.z), whites},
                          {"pupils" + kDecor, Col(0.05f, 0.04f, 0.04f, 1, 0.8f), dark},
                          {"collar" + kDecor, Col(0.85f, 0.15f, 0.15f, 1, 0.5f), collar},
                          {"studs" + kDecor, kChrome, studs},
                          {"tail" + kDecor, coat, tail},
                          {"tailtip" + kDecor, muzzle, tip}});
}

// A lifting platform: its deck of tread plate with a striped rim; what it stands on below is
// drawn only.
std::vector<PartSpec> LifterDeck(const std::string& deck, const Material& rim) {
    return {{deck, kTread, {Quad({-70, 0, -70}, {0, 0, 140}, {140, 0, 0}, 128)}},
            {"rim", rim, BoxShape({-70, -20, -70}, {70, -0.5f, 70}, 40)}};
}

// Wobbly tiles: half sizes of tiles 1..8.
const float kWobblyHalf[8] = {150, 100, 150, 175, 155, 150, 100, 150};

// A glazed tile: its picture once over its face, bevel and all.
WorldFile Tile(float half, const std::string& part, const Material& top, float thickness = 20) {
    return ObjectWorldOf({{part, top, BoxShape({-half, -thickness, -half}, {half, 0, half}, 2 * half)}});
}

WorldFile WavyFloor() {
    // Rows every 25 units from z 0 to -675: top at y 0, underside at y -25, 28 segments.
    std::vector<Vec3> topA, topB, bottomA, bottomB;
    const float half = 200;
    for (int i = 0; i <= 27; ++i) {
        float z = -25.0f * i;
        topA.push_back({-half, 0, z});
        topB.push_back({half, 0, z});
        bottomA.push_back({-half, -25, z});
        bottomB.push_back({half, -25, z});
    }
    Strip top, bottom;
    for (std::size_t i = 0; i < topA.size(); ++i) {
        top.push_back(MakeVertex(topA[i], {0, 1, 0}, 0, topA[i].z / 337.5f));
        top.push_back(MakeVertex(topB[i], {0, 1, 0}, 400.0f / 256, topA[i].z / 337.5f));
        bottom.push_back(MakeVertex(bottomB[i], {0, -1, 0}, 0, topA[i].z / 128));
        bottom.push_back(MakeVertex(bottomA[i], {0, -1, 0}, 400.0f / 128, topA[i].z / 128));
    }
    OrientStrip(top, {0, 1, 0});
    OrientStrip(bottom, {0, -1, 0});
    return ObjectWorldOf({{"N:WAVY", Tex("waves.png"), {top}}, {"underside", kGreen, {bottom}}});
}

// A slab of dark marble edged in gold.
WorldFile GildedSlab(Vec3 lo, Vec3 hi) {
    Material gold = Tex("gold.png");
    gold.specular = {1, 1, 1, 1};
    gold.power = 30;
    return ObjectWorldOf({{"bridge", Tex("darkmarble.png"), {Quad({lo.x, hi.y, lo.z}, {0, 0, hi.z - lo.z}, {hi.x - lo.x, 0, 0}, 256)}},
                          {"bridgeedge", gold, BoxShape(lo, {hi.x, hi.y - 0.5f, hi.z}, 64)}});
}

// A pop cylinder's post with a white disc on its top (gold where the Master race gilds it): just
// long enough to reach under the floor when it is up, and no bottom face, which only the
// underside of the floor would see.
WorldFile PopPost(const Material& side) {
    Strips post = CylinderShape({0, -2, 0}, 45, 45, 47, 16, 128);
    post.pop_back();
    return ObjectWorldOf({{"post", side, post}, {"postcap", Col(0.95f, 0.95f, 1, 1, 0.6f), FlatDisc({0, 45.5f, 0}, 40, 12)}});
}

}  // namespace

WorldFile PopupSignWorld() {
    Strips face = {Quad({-60, 60, -6}, {0, 120, 0}, {120, 0, 0})};  // seen from -z
    return ObjectWorldOf({{"post", kWood, BoxShape({-6, 0, -4}, {6, 70, 4})},
                          {"frame", kWood, BoxShape({-64, 56, -5}, {64, 184, 5})},
                          {"face", Tex("arrow1.png"), face}});
}

namespace {

struct PieceSpec {
    const char* name;
    WorldFile (*make)();
};

const PieceSpec kPieces[] = {
    {"Levels\\MouseTrap", [] {
         Strips springBar = BoxShape({-60, 8, -36}, {60, 14, -30});
         Append(springBar, BoxShape({-60, 8, -36}, {-54, 14, 36}));
         Append(springBar, BoxShape({54, 8, -36}, {60, 14, 36}));
         return ObjectWorldOf({{"N:MOUSETRAP", kWood, BoxShape({-70, 0, -45}, {70, 8, 45}, 64)},
                               {"spring", kMetal, springBar},
                               {"cheese", kYellow, BoxShape({-12, 8, 10}, {12, 22, 30})}});
     }},
    {"Levels\\Secret", [] {
         return ObjectWorldOf({{"N:SECRET", Col(0.3f, 1, 0.9f, 1, 1), Rot(BoxShape({-22, -22, -22}, {22, 22, 22}), 35, 45, 0, {0, 40, 0})}});
     }},
    {"Levels\\Secret-Unlock", [] {
         return ObjectWorldOf({{"N:UNLOCKSECRET", Col(1, 0.85f, 0.2f, 1, 1), Rot(BoxShape({-22, -22, -22}, {22, 22, 22}), 35, 45, 0, {0, 40, 0})},
                               {"N:SECRETFOUND", Col(1, 1, 1, 1, 1), CylinderShape({0, 0, 0}, 30, 30, 6, 12)}});
     }},
    {"Levels\\Level4-Trapdoor1", [] { return ObjectWorldOf({{"N:TRAPDOOR", kWood, BoxShape({-60, -8, 0}, {60, 0, 47.5f}, 64)}}); }},
    {"Levels\\Level4-Trapdoor2", [] { return ObjectWorldOf({{"N:TRAPDOOR", kWood, BoxShape({-60, -8, -47.5f}, {60, 0, 0}, 64)}}); }},
    {"Levels\\PopupSign", PopupSignWorld},
    {"Levels\\Level6-Lifter", [] {
         std::vector<PartSpec> parts = LifterDeck("lifter", kHazard);
         parts.push_back({"piston" + kDecor, kChrome, Rod({0, -20, 0}, {0, -260, 0}, 22, 22, 8)});
         return ObjectWorldOf(parts);
     }},
    {"Levels\\Level2-Bridge", [] {
         // hinge at the origin, deck toward -x so that a turn about z raises it; plank deck,
         // rope rail on posts (gold where the Master race gilds it)
         Strips posts, ropes;
         for (float x = -390; x <= -10; x += 95) Append(posts, BoxShape({x - 4, 0, -80}, {x + 4, 40, -72}));
         Append(ropes, Rod({-395, 36, -76}, {-5, 36, -76}, 3, 3, 5));
         Append(ropes, Rod({-395, 18, -76}, {-5, 18, -76}, 3, 3, 5));
         return ObjectWorldOf({{"N:BRIDGE", Tex("planks.png"), BoxShape({-400, -10, -80}, {0, 0, 80}, 128)},
                               {"rails", Col(0.85f, 0.15f, 0.15f, 0), BoxShape({-400, 0, -80}, {0, 12, -72})},
                               {"posts" + kDecor, Col(0.5f, 0.32f, 0.16f), posts},
                               {"ropes" + kDecor, Col(0.85f, 0.74f, 0.5f), ropes}});
     }},
    {"Levels\\Level3-Tipper", [] { return ObjectWorldOf({{"tipper", Tex("greenchecker.bmp"), BoxShape({0, -10, -100}, {200, 1, 100}, 128)}}); }},
    {"Levels\\Level3-WaterWheel", [] {
         // 16 paddles close enough that a ball rides over their tips; the hub pushes out a ball
         // that sinks between them. The tips reach 220 from the axis.
         Strips paddles;
         for (int i = 0; i < 16; ++i) Append(paddles, Rot(BoxShape({-58, 140, -20}, {58, 220, 20}), i * 22.5f, 0, 0));
         return ObjectWorldOf({{"N:WATERWHEEL", kWood, paddles},
                               {"N:WHEELEMBED", kMetal, Rot(CylinderShape({0, -60, 0}, 140, 140, 120, 16), 0, 0, 90)}});
     }},
    {"Levels\\Level3-Swirl", [] {
         // a turntable painted with a spiral, the picture once over its top
         Strips disc = CylinderShape({0, -15, 0}, 200, 200, 15, 24, 128);
         for (MeshVertex& v : disc[1]) {
             v.u = 0.5f + v.x / 400;
             v.v = 0.5f + v.z / 400;
         }
         return ObjectWorldOf({{"N:SWIRL", Tex("swirl.png"), disc}});
     }},
    {"Levels\\Level3-Gluebie", [] {
         return ObjectWorldOf({{"gluebie", Col(0.4f, 0.9f, 0.3f, 0.85f, 1), SphereShape({0, 0, 0}, {55, 50, 55}, 8, 12)},
                               {"eyes", Col(1, 1, 1), Move(SphereShape({0, 0, 0}, {10, 12, 6}, 4, 8), {0, 15, -50})}});
     }},
    {"Levels\\Level4-Catapult", [] {
         Strips arm = BoxShape({-15, 0, -20}, {15, 12, 220});
         Strips cup = BoxShape({-40, 12, 170}, {40, 20, 250});
         Append(cup, BoxShape({-40, 20, 170}, {-34, 40, 250}));
         Append(cup, BoxShape({34, 20, 170}, {40, 40, 250}));
         Append(cup, BoxShape({-40, 20, 244}, {40, 40, 250}));
         return ObjectWorldOf({{"arm", kWood, arm}, {"cup", kRed, cup},
                               {"E:CATAPULTBOTTOM", Col(1, 1, 1), BoxShape({-30, 20, 178}, {30, 30, 242})}});
     }},
    {"Levels\\Level4-Drawbridge", [] {
         // lying flat along +x from the hinge; a turn about z stands it up
         return ObjectWorldOf({{"deck", kWood, BoxShape({0, -12, -90}, {360, 0, 90}, 64)}},
                              {MakeMarker("Chain1Bridge", {340, 0, -80}), MakeMarker("Chain2Bridge", {340, 0, 80}),
                               MakeMarker("Chain1Wall", {-20, 300, -80}), MakeMarker("Chain2Wall", {-20, 300, 80})});
     }},
    {"Levels\\Level4-Mace", [] {
         // struck pose: lying along +x, the head on the ground at the far end
         return ObjectWorldOf({{"handle", kWood, BoxShape({0, -8, -8}, {260, 8, 8})},
                               {"N:MACE", kMetal, SphereShape({290, 0, 0}, {40, 40, 40}, 8, 12)}},
                              {MakeMarker("BREAKER", {290, -40, 0})});
     }},
    {"Levels\\Level4-Windmill", [] {
         Strips sails;
         for (int i = 0; i < 4; ++i) Append(sails, Rot(BoxShape({-6, 20, -30}, {6, 320, 30}), i * 90.0f, 0, 0));
         return ObjectWorldOf({{"sails", Tex("flagcloth.png"), sails}, {"hub", kWood, Rot(CylinderShape({0, -20, 0}, 30, 30, 40, 12), 0, 0, 90)}});
     }},
    {"Levels\\Level4-Turret", [] {
         Strips top;
         for (int i = 0; i < 8; ++i) {
             float a = i * kPi / 4;
             Append(top, BoxShape({std::cos(a) * 90 - 15, 300, std::sin(a) * 90 - 15}, {std::cos(a) * 90 + 15, 340, std::sin(a) * 90 + 15}));
         }
         Strips slits;
         for (int i = 0; i < 4; ++i) Append(slits, Rot(BoxShape({-5, 150, 99}, {5, 220, 103}), 0, 45 + i * 90.0f, 0));
         return ObjectWorldOf({{"tower", Tex("castlewall.png"), CylinderShape({0, 0, 0}, 100, 100, 300, 16, 128)},
                               {"battlements", Tex("castlewall.png"), top},
                               {"slits" + kDecor, Col(0.08f, 0.06f, 0.05f), slits}});
     }},
    {"levels\\levelup-lifter", [] {
         // a scissor lift: crossed arms on both sides fold down under the deck
         std::vector<PartSpec> parts = LifterDeck("lifter", Col(0.6f, 0.35f, 0.85f, 1, 0.4f));
         Strips arms;
         for (float x : {-62.0f, 62.0f})
             for (int level = 0; level < 3; ++level) {
                 float top = -20 - level * 100.0f;
                 Append(arms, Rod({x, top, -60}, {x, top - 100, 60}, 5, 5, 5));
                 Append(arms, Rod({x, top, 60}, {x, top - 100, -60}, 5, 5, 5));
             }
         parts.push_back({"scissors" + kDecor, kHazard, arms});
         parts.push_back({"chevrons" + kDecor, Col(1, 0.85f, 0.2f), {Polygon({{-20, 1, 30}, {20, 1, 30}, {0, 1, -20}}, {0, 1, 0})}});
         return ObjectWorldOf(parts);
     }},
    {"levels\\levelup-speedcylinder", [] {
         // a roller striped so that its spin shows, chrome end caps on its axle
         Material stripes = Tex("hazard.png", 1, 0.55f, 0.2f);
         stripes.specular = {0.6f, 0.6f, 0.6f, 1};
         stripes.power = 20;
         Strips caps = Rod({-126, 0, 0}, {-118, 0, 0}, 33, 33, 16);
         Append(caps, Rod({118, 0, 0}, {126, 0, 0}, 33, 33, 16));
         Append(caps, Rod({-138, 0, 0}, {-126, 0, 0}, 10, 10, 8));
         Append(caps, Rod({126, 0, 0}, {138, 0, 0}, 10, 10, 8));
         return ObjectWorldOf({{"N:SPEEDCYLINDER", stripes, Rot(CylinderShape({0, -120, 0}, 30, 30, 240, 16), 0, 0, 90)},
                               {"caps" + kDecor, kChrome, caps}});
     }},
    {"levels\\levelup-button", [] {
         // a big arcade button in a chrome bezel, a clock's hands on its top
         Strips hands = {Quad({-3, 20.5f, -3}, {0, 0, 30}, {6, 0, 0})};
         hands.push_back(Quad({-3, 20.5f, -3}, {0, 0, 6}, {22, 0, 0}));
         return ObjectWorldOf({{"base", kChrome, CylinderShape({0, -10, 0}, 62, 56, 12, 20)},
                               {"N:EXTRATIME", Col(0.2f, 1, 0.3f, 1, 0.8f), CylinderShape({0, 0, 0}, 45, 42, 20, 20)},
                               {"hands" + kDecor, Col(0.05f, 0.2f, 0.05f), hands}});
     }},
    {"Levels\\Level5-Bridge", [] { return ObjectWorldOf({{"bridge", kWood, BoxShape({-150, -12, -75}, {150, 0, 75}, 64)}}); }},
    {"levels\\level5-bonk", [] {
         // struck pose, lying flat: pivot at the origin, a mallet's head 200 out along -z
         Strips bands = Rod({-52, 0, -205}, {-40, 0, -205}, 42, 42, 16);
         Append(bands, Rod({40, 0, -205}, {52, 0, -205}, 42, 42, 16));
         return ObjectWorldOf({{"handle", kWood, Rod({0, 0, 0}, {0, 0, -168}, 10, 12, 8, 64)},
                               {"head", kRed, Rod({-40, 0, -205}, {40, 0, -205}, 40, 40, 16)},
                               {"bands", kChrome, bands}},
                              {MakeMarker("IMPACT", {0, -40, -205})});
     }},
    {"Levels\\Level8-Spinny", [] {
         // a turntable: three striped sweeper arms padded at their tips, and a hub with a domed
         // cap on a base plate
         Strips arms, pads, disc;
         for (int i = 0; i < 3; ++i) {
             Append(arms, Rot(BoxShape({20, 0, -10}, {280, 40, 10}, 96), 0, i * 120.0f, 0));
             Append(pads, Rot(CylinderShape({266, 0, 0}, 14, 14, 46, 10), 0, i * 120.0f, 0));
         }
         Append(disc, CylinderShape({0, -1, 0}, 62, 56, 8, 16));
         Strips hub = CylinderShape({0, 0, 0}, 30, 30, 50, 12);
         Append(hub, HalfSphere({0, 50, 0}, 30, true, 4, 12));
         return ObjectWorldOf({{"N:SPINNY", Tex("hazard.png", 1, 0.35f, 0.3f), arms},
                               {"hub", kYellow, hub},
                               {"pads" + kDecor, Col(0.15f, 0.15f, 0.18f, 1, 0.5f), pads},
                               {"turntable" + kDecor, Col(0.25f, 0.3f, 0.36f, 1, 0.4f), disc}});
     }},
    {"Levels\\Level8-Saw", [] {
         // blade pointing down (the class turns the model over), in the slot of a striped
         // housing at the floor, rounded at its ends, its axle in a red motor drum
         Strips blade = Rot(CylinderShape({0, -3, 0}, 80, 80, 6, 24), 0, 0, 90, {0, -80, 0});
         for (int i = 0; i < 24; ++i)
             Append(blade, Rot(Spike({{-3, 0, -7}, {3, 0, -7}, {3, 0, 7}, {-3, 0, 7}}, {0, 16, 4}), i * 15.0f, 0, 0, {0, -80, 0}) );
         Strips housing = BoxShape({-20, -12, -110}, {-5, 14, 110}, 64);
         Append(housing, BoxShape({5, -12, -110}, {20, 14, 110}, 64));
         for (float end : {-1.0f, 1.0f})
             Append(housing, PipeRing({0, 1, end * 110}, {0, 1, 0}, {1, 0, 0}, {0, 0, end}, 5, 20, 13, 0, 180, 8, true));
         Strips drum = Rod({-26, -80, 0}, {26, -80, 0}, 22, 22, 10);
         Strips bolts;
         for (const Vec3& p : Ring({0, 0, 0}, 14, 6)) Append(bolts, Rod(Vec3{27, -80 + p.x, p.z}, Vec3{31, -80 + p.x, p.z}, 3, 3, 5));
         // the slot's dark depth between the bars, just over the floor (up is -y here)
         Strip slot = Quad({-5, -0.5f, -110}, {0, 0, 220}, {10, 0, 0});
         OrientStrip(slot, {0, -1, 0});
         return ObjectWorldOf({{"N:SAWTEETH", kMetal, blade},
                               {"housing", kHazard, housing},
                               {"motor" + kDecor, Col(0.8f, 0.15f, 0.1f, 1, 0.6f), drum},
                               {"bolts" + kDecor, kChrome, bolts},
                               {"slot" + kDecor, Col(0.04f, 0.04f, 0.05f), {slot}}});
     }},
    {"Levels\\Level8-Fallout", [] {
         return ObjectWorldOf({{"fallout", Tex("steelpanel.png"), {Quad({-150, 0, -150}, {0, 0, 300}, {300, 0, 0}, 256)}},
                               {"falloutrim", kHazard, BoxShape({-150, -20, -150}, {150, -0.5f, 150}, 40)}});
     }},
    {"Levels\\Level8-Blockdawg1", [] { return Dawg(1, {0.72f, 0.5f, 0.3f}, {1, 1, 1}, false); }},
    {"Levels\\Level8-Blockdawg2", [] { return Dawg(1.5f, {0.32f, 0.32f, 0.38f}, {1, 0.35f, 0.2f}, true); }},
    {"Levels\\Level7-Wavy1", [] { return WavyFloor(); }},
    {"levels\\level9-popcylinder1", [] { return PopPost(Tex("skychecker.png")); }},
    {"levels\\level9-popcylinder2", [] { return PopPost(Tex("bluechecker.bmp")); }},
    {"levels\\level9-trapdoor", [] { return ObjectWorldOf({{"trapdoor", kWood, BoxShape({-100, -10, 0}, {100, 0, 120}, 64)}}); }},
    // The Master race's falling bridges: side by side they span its gap (they are never turned).
    {"Levels\\Level10-Bridge1", [] { return GildedSlab({-80, -15, -160}, {80, 0, 160}); }},
    {"Levels\\Level10-Bridge2", [] { return GildedSlab({-80, -15, -160}, {80, 0, 160}); }},
    {"levels\\arena-spawnplatform", [] {
         return ObjectWorldOf({{"base", kGrey, CylinderShape({0, -30, 0}, 70, 60, 30, 16)},
                               {"N:SINKPLATFORM", Tex("pinkchecker.bmp"), CylinderShape({0, 0, 0}, 70, 70, 15, 16, 128)}});
     }},
    {"levels\\arena-stands", [] {
         Strips steps;
         for (int i = 0; i < 4; ++i) Append(steps, BoxShape({-300, 0, i * 40.0f}, {300, 30.0f + i * 30, i * 40.0f + 40}));
         return ObjectWorldOf({{"stands", kGrey, steps}, {"seats", Tex("redbrick.png"), BoxShape({-300, 120, 120}, {300, 140, 160})}});
     }},
};

}  // namespace

void GenerateObjectWorlds(Output& out) {
    for (const PieceSpec& p : kPieces) {
        WorldFile world = p.make();
        out.Binary(std::string(p.name) + ".meshworld", EncodeMeshWorld(world));
        out.Sheet(std::string("map piece ") + p.name, LevelMap(world, 400, MapView::Front));
    }
    for (int i = 0; i < 8; ++i) {
        std::string name = "Levels\\Level7-Wobbly" + std::to_string(i + 1) + ".meshworld";
        out.Binary(name, EncodeMeshWorld(Tile(kWobblyHalf[i], "N:SQUAREWOBBLY", Tex(i % 2 ? "glazedtile2.png" : "glazedtile.png"))));
    }
}

}  // namespace content
