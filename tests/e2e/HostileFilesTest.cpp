// The game with hostile things where it reads its files: a FIFO that nobody writes to, a
// folder, a 2 GB file (sparse: it takes no disk space), a table its user may not read. Nothing
// waits for ever, nothing is read that no file of its kind could hold, and a file that cannot
// be read is never written over.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/E2eSession.h"
#include "tests/e2e/menus/MenuShots.h"

namespace {

using e2e::fs::path;
using e2e::Press;
using e2e::Session;

constexpr const char* kSettings = "Quorvane/Tumblewick/settings.txt";
// Below the session's folder, in the player's DATA folder.
const path kHighScores = e2e::PlayerDataFolder({}) / "HS.CFG";
constexpr uintmax_t kTwoGigabytes = uintmax_t(2) << 30;
// Past the loading prompt to the main menu, and out.
const std::string kToTheMenu = e2e::kPastLoading + "+1500 quit\n";
// Into the first race of a new tournament at NORMAL, and out.
const std::string kIntoARace = e2e::kPastLoading + Press("RETURN", 1, 1500) + Press("RETURN") + Press("DOWN", 1, 800) +
                               Press("RETURN", 1, 300) + Press("RETURN", 1, 1500) + "+3000 ball\n+100 quit\n";

// A whole table of five that is not the defaults.
std::string HighScoreTable()
{
    std::string bytes;
    for (int i = 0; i < 5; ++i) {
        char record[260] = {};
        const int32_t score = 90000 - 1000 * i;
        std::memcpy(record, &score, 4);
        std::snprintf(record + 4, 256, "KEEPER %d", i + 1);
        bytes.append(record, sizeof record);
    }
    return bytes;
}

void MakeFifo(const path& at)
{
    e2e::fs::create_directories(at.parent_path());
    EXPECT_EQ(mkfifo(at.c_str(), 0644), 0) << at;
}

void MakeFolder(const path& at) { e2e::fs::create_directories(at); }

void MakeSparse(const path& at)
{
    e2e::fs::create_directories(at.parent_path());
    std::ofstream{at};
    e2e::fs::resize_file(at, kTwoGigabytes);
}

// A session with `make` run on the file (below the session's folder) in place of what is there:
// a sample file (left out of the links), or one of the session's own.
e2e::SessionOptions InPlaceOf(const path& file, bool sample, void (*make)(const path&))
{
    e2e::SessionOptions options;
    if (sample)
        options.leaveOut.push_back(file);
    options.stopAfterSeconds = 60;
    options.prepare = [file, make](const path& dir) {
        e2e::fs::remove(dir / file);
        make(dir / file);
    };
    return options;
}

uintmax_t AllocatedBytes(const path& at)
{
    struct stat info;
    return stat(at.c_str(), &info) == 0 ? uintmax_t(info.st_blocks) * 512 : 0;
}

}  // namespace

// A FIFO in place of each file the game reads: the game opens none of them as a file, says of
// each what it says of a file it cannot read, and goes on (or ends, as it does for race data it
// cannot read, or for a script).
TEST(HostileFiles, AFifoInPlaceOfAFileIsAFileThatCannotBeRead)
{
    struct Case {
        const char* name;
        path file;  // below the session's folder
        bool sample;  // a file of the sample data (left out), else one of the session's own
        std::string script;
        int exitCode;
        const char* says;  // on standard error
    };
    const Case cases[] = {
        {"font", "fonts/showcardgothic16/font.description", true, kToTheMenu, 0, ""},
        {"music", "music/music.mo3", true, kToTheMenu, 0, ""},
        {"jukebox", "jukebox.xml", true, kToTheMenu, 0, ""},
        {"high scores", kHighScores, false, kToTheMenu, 0, "HS.CFG cannot be read"},
        {"race data", "racedata.xml", true, kIntoARace, 1, "[COULD NOT LOAD] racedata.xml"},
        {"script", "session.script", false, kToTheMenu, 2, "tumblewick: script session.script: cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Session session = e2e::RunScripted("hostile-fifo", c.script, InPlaceOf(c.file, c.sample, MakeFifo));
        EXPECT_EQ(session.exitCode, c.exitCode) << session.err;
        EXPECT_NE(session.err.find(c.says), std::string::npos) << session.err;
        EXPECT_EQ(e2e::fs::status(session.dir / c.file).type(), e2e::fs::file_type::fifo) << "left as it was";
    }
}

// A script that is a folder is a script that cannot be read.
TEST(HostileFiles, AScriptThatIsAFolderCannotBeRead)
{
    const Session session = e2e::RunScripted("hostile-script-folder", kToTheMenu,
                                             InPlaceOf("session.script", false, MakeFolder));
    EXPECT_EQ(session.exitCode, 2) << session.err;
    EXPECT_NE(session.err.find("tumblewick: script session.script: cannot be read"), std::string::npos) << session.err;
}

// 2 GB files where the game expects a sound, its music, its high scores and its settings. None
// is read whole (the game's address space is capped below their size): the sound and the music
// do not load, the high scores take the file's first five records and are saved in their place,
// and the settings file is moved aside whole, not copied.
TEST(HostileFiles, A2GBFileIsNotRead)
{
    struct Case {
        const char* name;
        path file;
        bool sample;
        const char* says;
        enum { Kept, MovedAside, Rewritten } after;
    };
    const Case cases[] = {
        {"sound", "sounds/bell.wav", true, "[sounds\\bell.wav] Could not load sound", Case::Kept},
        {"music", "music/music.mo3", true, "", Case::Kept},
        {"high scores", kHighScores, false, "", Case::Rewritten},
        {"settings", path("config") / kSettings, false, "could not be read; it is kept as", Case::MovedAside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::SessionOptions options = InPlaceOf(c.file, c.sample, MakeSparse);
        options.addressSpaceMb = 1536;
        const Session session = e2e::RunScripted("hostile-large", kToTheMenu, options);
        EXPECT_EQ(session.exitCode, 0) << session.err;
        EXPECT_NE(session.err.find(c.says), std::string::npos) << session.err;
        if (c.after == Case::MovedAside) {
            const path aside = session.dir / "config" / (std::string(kSettings) + ".damaged");
            EXPECT_EQ(e2e::fs::file_size(aside), kTwoGigabytes);
            EXPECT_LT(AllocatedBytes(aside), uintmax_t(1) << 20) << "moved, not copied";
            EXPECT_LT(e2e::fs::file_size(session.dir / c.file), uintmax_t(1) << 20) << "written anew";
        } else if (c.after == Case::Rewritten) {
            EXPECT_EQ(e2e::fs::file_size(session.dir / c.file), 5u * 260u) << "its first five records, saved";
        } else {
            EXPECT_EQ(e2e::fs::file_size(session.dir / c.file), kTwoGigabytes) << "left as it was";
        }
        e2e::fs::remove(session.dir / c.file);
    }
}

// A whole table that its user may not read (mode 000, the user's own file in a folder the user
// can write to): the game says so, plays with the defaults, and leaves the file as it was.
TEST(HostileFiles, AHighScoreTableThatCannotBeReadIsNeverWrittenOver)
{
    const std::string table = HighScoreTable();
    e2e::SessionOptions options;
    options.asOtherUser = true;
    options.prepare = [&](const path& dir) {
        e2e::fs::create_directories((dir / kHighScores).parent_path());
        std::ofstream(dir / kHighScores, std::ios::binary) << table;
        e2e::fs::permissions(dir / kHighScores, e2e::fs::perms::none);
    };
    const Session session = e2e::RunScripted("hostile-locked-scores", kToTheMenu, options);
    EXPECT_EQ(session.exitCode, 0) << session.err;
    EXPECT_NE(session.err.find("HS.CFG cannot be read; it is left as it is"), std::string::npos) << session.err;
    EXPECT_EQ(e2e::fs::status(session.dir / kHighScores).permissions(), e2e::fs::perms::none);
    e2e::fs::permissions(session.dir / kHighScores, e2e::fs::perms::owner_read);
    EXPECT_EQ(e2e::ReadFile(session.dir / kHighScores), table);
}

// Started with a standard stream closed (as some launchers start desktop programs), the game
// saves whole files, and what it writes to stderr (here the message of a damaged sound) goes
// into none of its files.
TEST(HostileFiles, AClosedStandardStreamGetsNoFileOfTheGame)
{
    const std::string message = "[HEY] Could not load sound (1)";
    for (int stream = 0; stream <= 2; ++stream) {
        SCOPED_TRACE("descriptor " + std::to_string(stream) + " closed");
        e2e::SessionOptions options;
        options.replace["sounds/bell.wav"] = "not a wave";
        options.closedStream = stream;
        const Session session = e2e::RunScripted("hostile-closed-" + std::to_string(stream), kIntoARace, options);
        EXPECT_EQ(session.exitCode, 0);
        EXPECT_EQ(e2e::LogLines(session.log, "message box " + message).size(), 1u) << session.log;
        EXPECT_EQ(e2e::LogLines(session.log, message).size(), 1u) << "stderr went into the session log";
        const std::string settings = session.settings.count(kSettings) ? session.settings.at(kSettings) : "";
        EXPECT_EQ(settings.rfind("# Tumblewick settings", 0), 0u) << settings;
        // The folder the game made for its saves.
        const std::string scores = e2e::ReadFile(e2e::PlayerDataFolder(session.dir) / "HS.CFG");
        const std::string tournament = e2e::ReadFile(e2e::PlayerDataFolder(session.dir) / "TOURNAMENT.SAV");
        EXPECT_EQ(scores.size(), 5u * 260);
        EXPECT_EQ(tournament.size(), 151u);
        for (const std::string& saved : {scores, tournament, settings})
            EXPECT_EQ(saved.find("[HEY]"), std::string::npos);
    }
}
