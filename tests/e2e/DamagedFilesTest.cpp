// The game on damaged copies of what it keeps between runs: it starts without a stall,
// keeps every saved value and is never locked out by what it stored.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/E2eSession.h"
#include "tests/e2e/menus/MenuShots.h"
#include "BuildPaths.h"

namespace {

using e2e::At;
using e2e::LogLines;
using e2e::Press;
using e2e::Session;

constexpr const char* kSettings = "Quorvane/Tumblewick/settings.txt";
constexpr const char* kCloseSoon = "500 close\n";
constexpr size_t kHighScoreRecord = 260;

std::string Setting(const std::string& type, const std::string& hex, const std::string& name)
{
    return type + " " + hex + " " + name + "\n";
}

// The number of a process that has ended.
std::string EndedProcess()
{
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return std::to_string(child);
}

// Past the loading prompt, LET'S PLAY! and TOURNAMENT.
const std::string kToTournament = e2e::kPastLoading + Press("RETURN", 1, 1500) + Press("RETURN");
// From the tournament screen: PLAY, then the race on screen, its goal, and the end of the session.
const std::string kPlayTheRace = Press("RETURN", 1, 1500) + "+3000 ball\n+7000 goal\n+3000 ball\n+100 quit\n";
// A new tournament from the menus, at NORMAL, played into its first race.
const std::string kPlayANewTournament = kToTournament + Press("DOWN", 1, 800) + Press("RETURN", 1, 300) + kPlayTheRace;
// A saved tournament offered at TOURNAMENT, taken up, and its race played.
const std::string kPlayTheSavedTournament = kToTournament + Press("Y", 1, 800) + kPlayTheRace;

// Both "ball" steps found player 1's ball in a race: the race was on screen and went on.
bool PlayedARace(const Session& session) { return LogLines(session.log, "ball 1 at ").size() == 2; }

std::string ReadBytes(const e2e::fs::path& path) { return e2e::ReadFile(path); }

void WriteBytes(const e2e::fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

template <class T>
void Put(std::string& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}


}  // namespace

// A vertex cache whose stream count no file can hold (the four bytes twelve from its end set to
// FF FF FF FF): the first start throws it away and rebuilds it without a word, and so does every
// start after; the game plays each time.
TEST(DamagedFiles, ADamagedVertexCacheIsRebuiltAtEveryStart)
{
    const std::string cache = "meshes/Sphere.cached";
    // An older layout may have left a cache in the sample data, which is kept as it is.
    const e2e::fs::path inData = e2e::fs::path(TW_BINARY_DIR) / "data" / cache;
    const std::string inDataBefore = e2e::fs::exists(inData) ? ReadBytes(inData) : std::string();
    e2e::SessionOptions options;
    options.cacheOfItsOwn = true;
    options.prepare = [&](const e2e::fs::path& dir) {
        e2e::fs::create_directories((e2e::PlayerCacheFolder(dir) / cache).parent_path());
        WriteBytes(e2e::PlayerCacheFolder(dir) / cache, "");
    };
    // Closed once the loading screen is done.
    const Session empty = e2e::RunScripted("damaged-cache", "4000 close\n", options);
    ASSERT_EQ(empty.exitCode, 0) << empty.err;
    std::string bytes = ReadBytes(e2e::PlayerCacheFolder(empty.dir) / cache);
    ASSERT_GT(bytes.size(), 12u) << "an empty cache is rebuilt";
    EXPECT_EQ(e2e::fs::exists(inData) ? ReadBytes(inData) : std::string(), inDataBefore) << "never in the data folder";
    const std::string good = bytes;
    Put<uint32_t>(bytes, bytes.size() - 12, 0xFFFFFFFFu);
    WriteBytes(e2e::PlayerCacheFolder(empty.dir) / cache, bytes);

    options.prepare = nullptr;
    options.restart = true;
    for (const char* start : {"first", "next"}) {
        SCOPED_TRACE(start);
        const Session session = e2e::RunScripted("damaged-cache", kPlayANewTournament, options);
        EXPECT_EQ(session.exitCode, 0) << session.err;
        EXPECT_TRUE(PlayedARace(session)) << session.log;
        EXPECT_TRUE(LogLines(session.log, "message box").empty()) << session.log;
        EXPECT_EQ(ReadBytes(e2e::PlayerCacheFolder(session.dir) / cache), good) << "the cache as it was built";
    }
}

// Saved tournaments with values no tournament writes: the game says once that the save cannot
// be read, starts a new tournament in its place and plays it; the next start offers that one.
TEST(DamagedFiles, ASavedTournamentOutOfRangeTakesTheUnreadablePathAndPlays)
{
    struct Case {
        const char* what;
        size_t offset;
        int32_t intValue;
        float floatValue;
        bool isFloat;
    };
    const Case cases[] = {
        {"race 12", 0, 12, 0, false},
        {"a score of 3e9", 143, 0, 3e9f, true},
        {"a strip scroll of INT_MIN", 128, INT32_MIN, 0, false},
        {"a time bonus of 3e38", 4, 0, 3e38f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string save(151, '\0');
        Put<int32_t>(save, 0, 3);
        Put<int32_t>(save, 135, 1);
        Put<int32_t>(save, 139, 4000);
        if (c.isFloat)
            Put<float>(save, c.offset, c.floatValue);
        else
            Put<int32_t>(save, c.offset, c.intValue);
        e2e::SessionOptions options;
        options.playerData["TOURNAMENT.SAV"] = save;
        const Session session = e2e::RunScripted("damaged-save", kPlayTheSavedTournament, options);
        EXPECT_EQ(session.exitCode, 0) << session.err;
        const auto boxes = LogLines(session.log, "message box");
        ASSERT_EQ(boxes.size(), 1u) << session.log;
        EXPECT_NE(boxes[0].find("[Saved Tournament Unreadable]"), std::string::npos) << boxes[0];
        EXPECT_TRUE(PlayedARace(session)) << session.log;
        const std::string saved = ReadBytes(e2e::PlayerDataFolder(session.dir) / "TOURNAMENT.SAV");
        ASSERT_EQ(saved.size(), 151u);
        EXPECT_EQ(At<int32_t>(saved, 0), 0) << "the new tournament, saved before its first race";
    }
}

// A mesh naming textures outside the data folder: the names are not looked for (no file there
// is opened and nothing is reported), and the game plays.
TEST(DamagedFiles, TextureNamesThatLeaveTheDataFolderAreNotLookedFor)
{
    const std::string mesh = "meshes/Whiskit-Waiting.mesh";
    std::string bytes = ReadBytes(e2e::fs::path(TW_BINARY_DIR) / "data" / mesh);
    const std::string name("fur.png", 8);
    for (const std::string& outside : {std::string("..\\..\\secret.png"), std::string("/etc/hostname")}) {
        const size_t at = bytes.find(name);
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(At<int32_t>(bytes, at - 4), 8);
        const std::string replaced = outside + std::string(1, '\0');
        Put<int32_t>(bytes, at - 4, int32_t(replaced.size()));
        bytes.replace(at, name.size(), replaced);
    }
    e2e::SessionOptions options;
    options.replace[mesh] = bytes;
    const Session session = e2e::RunScripted("damaged-texture-names", kPlayANewTournament, options);
    EXPECT_EQ(session.exitCode, 0) << session.err;
    EXPECT_TRUE(PlayedARace(session)) << session.log;
    EXPECT_TRUE(LogLines(session.log, "TEXTURE LOAD FAILED").empty()) << session.log;
}

// A stored screen size no device can make: the first start says so once and runs in a safe
// window, which is what it stores; the next start has nothing to say.
TEST(DamagedFiles, AScreenSizeThatCannotBeMadeGivesWayOnce)
{
    e2e::SessionOptions options;
    options.video = "offscreen";
    options.settings[kSettings] = Setting("dword", "a0860100", "Screen Width") + Setting("dword", "a0860100", "Screen Height") +
                                  Setting("binary", "00", "Fullscreen");
    const Session first = e2e::RunScripted("damaged-screen-1", kCloseSoon, options);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    const auto boxes = LogLines(first.log, "message box");
    ASSERT_EQ(boxes.size(), 1u) << first.log;
    EXPECT_NE(boxes[0].find("[Screen Size] The screen size 100000 x 100000 could not be used"), std::string::npos);
    const std::string saved = first.settings.at(kSettings);
    EXPECT_NE(saved.find(Setting("dword", "80020000", "Screen Width")), std::string::npos) << saved;
    EXPECT_NE(saved.find(Setting("dword", "e0010000", "Screen Height")), std::string::npos) << saved;

    options.settings = first.settings;
    const Session second = e2e::RunScripted("damaged-screen-2", kCloseSoon, options);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(LogLines(second.log, "message box").empty()) << second.log;
}

// A settings file of a million bytes, with lines this version cannot read, another larger than
// any settings file, a high-score file cut short and a temporary a killed writer left: the game
// starts at once, and every value stored is still there afterwards.
TEST(DamagedFiles, SettingsAndScoresSurviveDamagedFiles)
{
    std::string many = Setting("binary", "01", "DizzyRace") + Setting("4294967295", "0102", "From A Later Version") +
                       "not a setting at all\n";
    for (int i = 0; i < 60000; i++) many += Setting("binary", "00", "Extra" + std::to_string(i));
    e2e::SessionOptions options;
    options.settings[kSettings] = many;
    const std::string stale = "HS.CFG.tmp" + EndedProcess();
    options.playerData["HS.CFG"] = std::string(kHighScoreRecord - 1, 'x');
    options.playerData[stale] = "half-written";
    const Session session = e2e::RunScripted("damaged-settings", kCloseSoon, options);
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string saved = session.settings.at(kSettings);
    for (const std::string& line : {Setting("binary", "01", "DizzyRace"), Setting("4294967295", "0102", "From A Later Version"),
                                   std::string("not a setting at all\n"), Setting("binary", "00", "Extra59999")})
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    // A table cut short before its first whole record is an empty table, saved as such.
    EXPECT_EQ(e2e::fs::file_size(e2e::PlayerDataFolder(session.dir) / "HS.CFG"), 0u);
    EXPECT_FALSE(e2e::fs::exists(e2e::PlayerDataFolder(session.dir) / stale));

    // Larger than any settings file: none of it is read, and the whole file is kept aside.
    std::string huge = Setting("binary", "01", "TowerRace");
    huge += std::string(17 << 20, '#') + "\n" + Setting("binary", "01", "MasterRace");
    options.settings[kSettings] = huge;
    options.playerData.clear();
    const Session large = e2e::RunScripted("damaged-settings-large", kCloseSoon, options);
    EXPECT_EQ(large.exitCode, 0) << large.err;
    EXPECT_EQ(large.settings.at(kSettings).find(Setting("binary", "01", "TowerRace")), std::string::npos);
    EXPECT_EQ(e2e::ReadFile(large.dir / "config" / (std::string(kSettings) + ".damaged")), huge);
}
