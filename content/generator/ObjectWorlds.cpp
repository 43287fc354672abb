// The object pieces: each a single-leaf world modelled at the origin in the frame its class moves it in.

#include "content/generator/LevelMap.h"
#include "content/generator/MeshKit.h"
#include "content/generator/Output.h"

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

// Wobbly tiles: half sizes of tiles 1..8.
const float kWobblyHalf[8] = {150, 100, 150, 175, 155, 150, 100, 150};

WorldFile Tile(float half, const std::string& part, const Material& top, float thickness = 20) {
    return ObjectWorldOf({{part, top, BoxShape({-half, -thickness, -half}, {half, 0, half}, 128)}});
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
        top.push_back(MakeVertex(topA[i], {0, 1, 0}, 0, topA[i].z / 128));
        top.push_back(MakeVertex(topB[i], {0, 1, 0}, 400.0f / 128, topA[i].z / 128));
        bottom.push_back(MakeVertex(bottomB[i], {0, -1, 0}, 0, topA[i].z / 128));
        bottom.push_back(MakeVertex(bottomA[i], {0, -1, 0}, 400.0f / 128, topA[i].z / 128));
    }
    OrientStrip(top, {0, 1, 0});
    OrientStrip(bottom, {0, -1, 0});
    return ObjectWorldOf({{"N:WAVY", Tex("brightgreenchecker.bmp"), {top}}, {"underside", kGreen, {bottom}}});
}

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
    {"Levels\\PopupSign", [] {
         Strips face = {Quad({-60, 60, -6}, {0, 120, 0}, {120, 0, 0})};  // seen from -z
         return ObjectWorldOf({{"post", kWood, BoxShape({-6, 0, -4}, {6, 70, 4})},
                               {"frame", kWood, BoxShape({-64, 56, -5}, {64, 184, 5})},
                               {"face", Tex("arrow1.png"), face}});
     }},
    {"Levels\\Level6-Lifter", [] { return ObjectWorldOf({{"lifter", kMetal, BoxShape({-70, -20, -70}, {70, 0, 70}, 64)}}); }},
    {"Levels\\Level2-Bridge", [] {
         // hinge at the origin, deck toward -x so that a turn about z raises it
         return ObjectWorldOf({{"N:BRIDGE", kWood, BoxShape({-400, -10, -80}, {0, 0, 80}, 64)},
                               {"rails", kRed, BoxShape({-400, 0, -80}, {0, 12, -72})}});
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
         Strips disc = CylinderShape({0, -15, 0}, 200, 200, 15, 24, 128);
         return ObjectWorldOf({{"N:SWIRL", Tex("yelllowchecker.png"), disc}});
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
         return ObjectWorldOf({{"tower", Tex("brownbrick.png"), CylinderShape({0, 0, 0}, 100, 100, 300, 16, 128)},
                               {"battlements", kGrey, top}});
     }},
    {"levels\\levelup-lifter", [] { return ObjectWorldOf({{"lifter", Tex("purplechecker.bmp"), BoxShape({-70, -20, -70}, {70, 0, 70}, 140)}}); }},
    {"levels\\levelup-speedcylinder", [] {
         return ObjectWorldOf({{"N:SPEEDCYLINDER", Col(1, 0.4f, 0.1f, 1, 0.8f), Rot(CylinderShape({0, -120, 0}, 30, 30, 240, 16), 0, 0, 90)}});
     }},
    {"levels\\levelup-button", [] {
         return ObjectWorldOf({{"base", kGrey, CylinderShape({0, -10, 0}, 60, 60, 10, 16)},
                               {"N:EXTRATIME", Col(0.2f, 1, 0.3f, 1, 0.8f), CylinderShape({0, 0, 0}, 45, 45, 20, 16)}});
     }},
    {"Levels\\Level5-Bridge", [] { return ObjectWorldOf({{"bridge", kWood, BoxShape({-150, -12, -75}, {150, 0, 75}, 64)}}); }},
    {"levels\\level5-bonk", [] {
         // struck pose, lying flat: pivot at the origin, head 200 out along -z
         return ObjectWorldOf({{"handle", kWood, BoxShape({-10, -10, -170}, {10, 10, 0})},
                               {"head", kRed, BoxShape({-50, -40, -240}, {50, 40, -170})}},
                              {MakeMarker("IMPACT", {0, -40, -205})});
     }},
    {"Levels\\Level8-Spinny", [] {
         Strips arms;
         for (int i = 0; i < 3; ++i) Append(arms, Rot(BoxShape({20, 0, -10}, {280, 40, 10}), 0, i * 120.0f, 0));
         return ObjectWorldOf({{"N:SPINNY", kRed, arms}, {"hub", kYellow, CylinderShape({0, 0, 0}, 30, 30, 50, 12)}});
     }},
    {"Levels\\Level8-Saw", [] {
         // blade pointing down; the class turns the model over
         return ObjectWorldOf({{"N:SAWTEETH", kMetal, Rot(CylinderShape({0, -3, 0}, 80, 80, 6, 20), 0, 0, 90, {0, -80, 0})},
                               {"hood", kRed, BoxShape({-15, -10, -90}, {15, 10, 90})}});
     }},
    {"Levels\\Level8-Fallout", [] { return ObjectWorldOf({{"fallout", Tex("toobchecker.png"), BoxShape({-150, -20, -150}, {150, 0, 150}, 128)}}); }},
    {"Levels\\Level8-Blockdawg1", [] {
         return ObjectWorldOf({{"dawg", Col(0.6f, 0.45f, 0.3f, 1, 0.3f), BoxShape({-40, 20, -45}, {40, 90, 45})},
                               {"eyes", Col(1, 1, 1), BoxShape({-30, 60, -47}, {30, 75, -45})}});
     }},
    {"Levels\\Level8-Blockdawg2", [] {
         return ObjectWorldOf({{"dawg", Col(0.3f, 0.3f, 0.35f, 1, 0.3f), BoxShape({-60, 20, -70}, {60, 130, 70})},
                               {"eyes", Col(1, 0.3f, 0.2f), BoxShape({-45, 95, -72}, {45, 112, -70})}});
     }},
    {"Levels\\Level7-Wavy1", [] { return WavyFloor(); }},
    {"levels\\level9-popcylinder1", [] {
         return ObjectWorldOf({{"post", Tex("skychecker.png"), CylinderShape({0, -155, 0}, 45, 45, 200, 16, 128)}});
     }},
    {"levels\\level9-popcylinder2", [] {
         return ObjectWorldOf({{"post", Tex("bluechecker.bmp"), CylinderShape({0, -155, 0}, 45, 45, 200, 16, 128)}});
     }},
    {"levels\\level9-trapdoor", [] { return ObjectWorldOf({{"trapdoor", kWood, BoxShape({-100, -10, 0}, {100, 0, 120}, 64)}}); }},
    // The Master race's falling bridges: side by side they span its gap (they are never turned).
    {"Levels\\Level10-Bridge1", [] { return ObjectWorldOf({{"bridge", Tex("purplebrick.png"), BoxShape({-80, -15, -160}, {80, 0, 160}, 128)}}); }},
    {"Levels\\Level10-Bridge2", [] { return ObjectWorldOf({{"bridge", Tex("purplebrick.png"), BoxShape({-80, -15, -160}, {80, 0, 160}, 128)}}); }},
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
        out.Binary(name, EncodeMeshWorld(Tile(kWobblyHalf[i], "N:SQUAREWOBBLY", Tex(i % 2 ? "brightgreenchecker.bmp" : "greenchecker.bmp"))));
    }
}

}  // namespace content
