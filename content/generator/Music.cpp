// The one music module with every song at its own order position, its song list, and the race times.

#include "content/generator/Output.h"
#include "content/writers/ModuleWriter.h"
#include "content/writers/XmlWriter.h"

#include <cmath>

namespace content {

namespace {

constexpr float kPi = 3.14159265f;

enum SampleSlot { kLead = 1, kBass, kKick, kSnare, kHat, kPad, kBell };

// The music's share of the output: every instrument's volume is scaled by it, so that the
// sound effects have room over the music at the default volumes.
constexpr float kMixLevel = 0.8f;

int MixVolume(int volume) { return static_cast<int>(std::lround(volume * kMixLevel)); }

std::vector<ModSample> Instruments() {
    std::vector<ModSample> samples(7);
    auto cycle = [](ModSample& s, int length, auto shape) {
        for (int i = 0; i < length; ++i) s.data.push_back(static_cast<std::int8_t>(std::lround(shape(i / static_cast<float>(length)) * 100)));
        s.loopStart = 0;
        s.loopLength = length;
    };
    samples[0].name = "lead";
    cycle(samples[0], 32, [](float p) { return p < 0.5f ? 0.8f : -0.8f; });
    samples[0].volume = 40;
    samples[1].name = "bass";
    cycle(samples[1], 32, [](float p) { return p < 0.5f ? 4 * p - 1 : 3 - 4 * p; });
    samples[1].volume = 60;
    samples[5].name = "pad";
    cycle(samples[5], 64, [](float p) { return std::sin(2 * kPi * p) * 0.7f + std::sin(4 * kPi * p) * 0.2f; });
    samples[5].volume = 36;
    // The drums and the bell are short and loud: kept lower, they leave the music's peaks
    // near its average level.
    samples[2].name = "kick";
    samples[2].volume = 32;
    for (int i = 0; i < 2400; ++i) {
        float t = i / 8287.0f;
        samples[2].data.push_back(static_cast<std::int8_t>(std::lround(std::sin(2 * kPi * (120 - 60 * t * 4) * t) * std::exp(-t * 18) * 120)));
    }
    unsigned state = 99;
    auto noise = [&state]() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1;
    };
    samples[3].name = "snare";
    samples[3].volume = 40;
    for (int i = 0; i < 1800; ++i) samples[3].data.push_back(static_cast<std::int8_t>(std::lround(noise() * std::exp(-i / 400.0f) * 110)));
    samples[4].name = "hat";
    for (int i = 0; i < 500; ++i) samples[4].data.push_back(static_cast<std::int8_t>(std::lround(noise() * std::exp(-i / 80.0f) * 80)));
    samples[6].name = "bell";
    samples[6].volume = 40;
    for (int i = 0; i < 6000; ++i) {
        float t = i / 8287.0f;
        samples[6].data.push_back(static_cast<std::int8_t>(
            std::lround((std::sin(2 * kPi * 262 * t) + 0.5f * std::sin(2 * kPi * 262 * 2.76f * t)) * std::exp(-t * 3) * 70)));
    }
    for (ModSample& s : samples) {
        if (s.data.size() % 2) s.data.push_back(0);
        s.volume = MixVolume(s.volume);
    }
    return samples;
}

struct SongSpec {
    const char* name;
    int speed;     // ticks per row
    int root;      // note index of the key
    bool minor;
    bool intro;    // an intro pattern before the loop, skipped by the " - No Intro" entry
    int bodies;    // patterns in the loop
    unsigned seed;
};

// Race and arena songs get a " - No Intro" entry at their loop start.
const SongSpec kSongs[] = {
    {"Loading", 6, 7, false, false, 1, 3},
    {"Main Theme", 5, 12, false, true, 2, 11},
    {"TOURNAMENT", 6, 9, false, false, 2, 17},
    {"HIGH SCORES", 5, 14, false, false, 2, 23},
    {"Goal!", 4, 12, false, false, 1, 29},
    {"Game Over", 8, 9, true, false, 1, 31},
    {"Whiskit Nation", 5, 12, false, true, 2, 37},
    {"Cascade Race", 5, 7, false, true, 2, 41},
    {"Gerbil Groove", 4, 10, false, true, 2, 43},
    {"Dizzy!", 4, 14, true, true, 2, 47},
    {"Happy Rush", 4, 12, false, true, 2, 53},
    {"Up Race", 5, 16, false, true, 2, 59},
    {"Fight!", 4, 9, true, true, 2, 61},
    {"Ninja Whiskit", 5, 11, true, true, 2, 67},
    {"Rodenthood", 5, 8, false, true, 2, 71},
    {"Whiskit Chase", 4, 15, false, true, 2, 73},
    {"Bucky Break", 6, 13, false, true, 2, 79},
    {"Master Theme", 5, 12, true, true, 2, 83},
};

int Scale(int degree, bool minor) {
    static const int major[] = {0, 2, 4, 7, 9};
    static const int minorScale[] = {0, 3, 5, 7, 10};
    int octave = degree >= 0 ? degree / 5 : (degree - 4) / 5;
    int index = degree - octave * 5;
    return octave * 12 + (minor ? minorScale[index] : major[index]);
}

ModPattern MakePattern(const SongSpec& song, int variant, bool intro, unsigned& state) {
    auto rnd = [&state](int bound) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<unsigned>(bound));
    };
    ModPattern p;
    static const int progressionMajor[4] = {0, 3, 4, 2};  // scale degrees of the chord roots
    int degree = 5 + rnd(3);
    for (int row = 0; row < 64; ++row) {
        int bar = row / 16;
        int chord = progressionMajor[(bar + variant) % 4];
        // lead: a random walk on the scale, resting now and then
        if (!intro || row >= 32) {
            if (row % 2 == 0 && rnd(5) != 0) {
                degree = std::max(2, std::min(12, degree + rnd(5) - 2));
                int note = song.root + Scale(degree, song.minor) - 12;
                p.cells[row][0] = {ModPeriod(note), kLead, 0, 0};
            }
        }
        // bass on the chord root, bouncing octaves
        if (row % 4 == 0) {
            int note = song.root - 12 + Scale(chord, song.minor) + ((row / 4) % 2 ? 12 : 0);
            p.cells[row][1] = {ModPeriod(note), kBass, 0, 0};
        }
        // drums: kick and snare on a beat that differs per song, hats between
        int style = static_cast<int>(song.seed % 3);
        if (row % 8 == 0 || (style == 1 && row % 16 == 10)) p.cells[row][2] = {ModPeriod(12), kKick, 0, 0};
        else if (row % 8 == 4) p.cells[row][2] = {ModPeriod(12), kSnare, 0, 0};
        if (!intro && row % 2 == 1) p.cells[row][3] = {ModPeriod(24 - style * 2), kHat, kModSetVolume, MixVolume(24 + 8 * (row % 4 == 1))};
        if (intro && row % 16 == 0) p.cells[row][3] = {ModPeriod(song.root + Scale(chord, song.minor)), kPad, 0, 0};
        if (!intro && row % 32 == 0 && variant % 2) p.cells[row][3] = {ModPeriod(song.root + Scale(chord + 2, song.minor)), kBell, 0, 0};
    }
    p.cells[0][3].effect = kModSetSpeed;
    p.cells[0][3].param = song.speed;
    return p;
}

}  // namespace

void GenerateMusic(Output& out) {
    ModFile module;
    module.title = "tumblewick";
    module.samples = Instruments();
    std::vector<JukeboxSong> songs;
    for (const SongSpec& song : kSongs) {
        unsigned state = song.seed;
        int start = static_cast<int>(module.orders.size());
        if (song.intro) {
            module.orders.push_back(static_cast<int>(module.patterns.size()));
            module.patterns.push_back(MakePattern(song, 0, true, state));
        }
        int loop = static_cast<int>(module.orders.size());
        for (int b = 0; b < song.bodies; ++b) {
            module.orders.push_back(static_cast<int>(module.patterns.size()));
            module.patterns.push_back(MakePattern(song, b, false, state));
        }
        // Every song loops back to its own start and never runs into the next one.
        ModCell& last = module.patterns.back().cells[63][2];
        last.effect = kModPositionJump;
        last.param = loop;
        songs.push_back({song.name, start});
        if (song.intro && std::string(song.name) != "Main Theme") songs.push_back({std::string(song.name) + " - No Intro", loop});
        if (std::string(song.name) == "Main Theme") songs.push_back({"Main Theme - No Intro", loop});
    }
    out.Binary("music\\music.mo3", EncodeMod(module));
    out.Text("jukebox.xml", EncodeJukebox(songs));
}

void GenerateRaceData(Output& out) {
    // seconds: time given, par (time left for the bonus), then the medal times, the weasel the hardest
    const RaceTimes races[] = {
        {"BEGINNERRACE", 60, 20, 22, 28, 34, 42},       {"CASCADERACE", 70, 22, 26, 32, 40, 50},
        {"INTERMEDIATERACE", 80, 24, 30, 37, 46, 58},   {"DIZZYRACE", 90, 25, 35, 43, 53, 66},
        {"TOWERRACE", 95, 25, 38, 46, 57, 72},          {"UPRACE", 90, 24, 36, 44, 55, 70},
        {"EXPERTRACE", 100, 26, 40, 49, 61, 77},        {"ODDRACE", 100, 26, 41, 50, 62, 78},
        {"TOOBRACE", 105, 27, 43, 52, 65, 82},          {"WOBBLYRACE", 110, 28, 45, 55, 68, 86},
        {"SKYRACE", 115, 28, 47, 57, 71, 90},           {"MASTERRACE", 130, 30, 55, 66, 82, 104},
    };
    out.Text("racedata.xml", EncodeRaceData(std::vector<RaceTimes>(std::begin(races), std::end(races))));
}

}  // namespace content
