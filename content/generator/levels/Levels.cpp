// The twelve race levels and twelve arenas. Courses run from the start toward +z and -x, away
// from the race camera, and each race carries the markers and trigger parts its board looks up.

#include "content/generator/LevelMap.h"
#include "content/generator/SafeSpotView.h"
#include "content/generator/levels/LevelKit.h"

namespace content {

namespace {

struct RaceSpec {
    const char* file;
    WorldFile (*make)();
};

const RaceSpec kRaces[] = {
    {"levels\\level1", Race1},  {"levels\\levelcascade", Race2}, {"levels\\level2", Race3},  {"levels\\level3", Race4},
    {"levels\\level4", Race5},  {"levels\\levelup", Race6},      {"levels\\level5", Race7},  {"levels\\level6", Race8},
    {"levels\\level8", Race9},  {"levels\\level7", Race10},      {"levels\\level9", Race11},
};

}  // namespace

void WriteLevel(Output& out, const std::string& file, const WorldFile& world) {
    out.Binary(file + ".meshworld", EncodeMeshWorld(world));
    out.Sheet("map " + file, LevelMap(world, 400));
}

namespace {

// A race whose camera would not see a ball put back on one of its safe spots is refused.
void WriteRace(Output& out, const std::string& file, const WorldFile& world) {
    for (const std::string& hidden : HiddenSafeSpots(world, PopupSignWorld())) out.Refuse(file + ": " + hidden);
    WriteLevel(out, file, world);
}

}  // namespace

void GenerateLevels(Output& out) {
    for (const RaceSpec& r : kRaces) WriteRace(out, r.file, r.make());
    // The party-race bridge is attached without a transform, so it is modelled where the Master course needs it.
    Vec3 low, high;
    WriteRace(out, "levels\\level10", Race12(low, high));
    out.Binary("Levels\\Level10-2PBridge.meshworld",
               EncodeMeshWorld(ObjectWorldOf({{"bridge", Tex("greyoutlinechecker.png"), BoxShape(low, high, 128)}})));
    GenerateArenas(out);
}

}  // namespace content
