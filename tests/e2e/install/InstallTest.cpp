// The game as a packager installs it: `cmake --install` into a prefix, what a desktop reads
// checked by the desktop's own validators, and a scripted session (a race, a high score, a saved
// tournament) played from the prefix made read-only, run by a user other than its owner.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "content/writers/ByteBuffer.h"
#include "content/writers/ImageWriter.h"
#include "tests/e2e/E2eSession.h"
#include "tests/e2e/menus/MenuShots.h"
#include "BuildPaths.h"

namespace {

namespace fs = std::filesystem;
using e2e::Press;

constexpr const char* kAppId = "com.quorvane.tumblewick";

// Everything below a folder: each entry's kind, permissions, size, change time and bytes.
using Snapshot = std::map<std::string, std::tuple<int, int, uintmax_t, long long, std::string>>;

Snapshot Take(const fs::path& folder)
{
    Snapshot snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::file_status status = entry.symlink_status();
        const bool file = fs::is_regular_file(status);
        snapshot[fs::relative(entry.path(), folder).string()] = {
            int(status.type()), int(status.permissions()), file ? entry.file_size() : 0,
            file ? (long long)entry.last_write_time().time_since_epoch().count() : 0,
            file ? e2e::ReadFile(entry.path()) : std::string()};
    }
    return snapshot;
}

// No one may write below the folder any more (its owner, root, still could; the session runs as
// another user).
void MakeReadOnly(const fs::path& folder)
{
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_symlink())
            fs::permissions(entry.path(), write, fs::perm_options::remove);
    fs::permissions(folder, write, fs::perm_options::remove);
}

void MakeWritable(const fs::path& folder)
{
    if (!fs::exists(folder))
        return;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_symlink())
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
}

int Quietly(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()); }

class Install : public ::testing::Test {
protected:
    // One install for the suite's cases.
    static void SetUpTestSuite()
    {
        prefix = e2e::SessionFolder(e2e::SharedSessionName("install-prefix"));
        MakeWritable(prefix);
        fs::remove_all(prefix);
        const char* cmake = std::getenv("TW_CMAKE_COMMAND");
        installed = cmake && Quietly(std::string("'") + cmake + "' --install '" TW_BINARY_DIR "' --prefix '" +
                                 prefix.string() + "'") == 0;
    }

    // Writable again, so that the build tree can be removed as usual.
    static void TearDownTestSuite() { MakeWritable(prefix); }

    void SetUp() override { ASSERT_TRUE(installed) << "cmake --install into " << prefix << " failed"; }

    static fs::path prefix;
    static bool installed;
};

fs::path Install::prefix;
bool Install::installed = false;

}  // namespace

// What the prefix holds: the game, its sample data without anything a game wrote into the build's
// data folder, and what a desktop lists it by, which the desktop's validators accept.
TEST_F(Install, ThePrefixHoldsTheGameItsDataAndItsDesktopEntry)
{
    EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / "tumblewick"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "tumblewick" / "racedata.xml"));
    for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
        const std::string name = entry.path().filename().string();
        EXPECT_NE(entry.path().extension(), ".cached") << entry.path();
        EXPECT_NE(name, ".generated") << entry.path();
    }
    for (const char* data : {"Data", "DATA", "data"})
        EXPECT_FALSE(fs::exists(prefix / "share" / "tumblewick" / data));
    for (int size : {48, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        content::Image icon;
        const fs::path file = prefix / "share" / "icons" / "hicolor" / folder / "apps" / (std::string(kAppId) + ".png");
        ASSERT_TRUE(content::ReadPng(content::LoadFile(file.string()), icon)) << file;
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
    }

    const fs::path desktop = prefix / "share" / "applications" / (std::string(kAppId) + ".desktop");
    const std::string entry = e2e::ReadFile(desktop);
    EXPECT_NE(entry.find("Exec=\"" + (prefix / "bin" / "tumblewick").string() + "\"\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Icon=" + std::string(kAppId) + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Categories=Game;ArcadeGame;\n"), std::string::npos) << entry;
    const fs::path metainfo = prefix / "share" / "metainfo" / (std::string(kAppId) + ".metainfo.xml");
    ASSERT_TRUE(fs::is_regular_file(metainfo));
    ASSERT_EQ(Quietly("command -v desktop-file-validate && command -v appstreamcli"), 0)
        << "desktop-file-validate and appstreamcli are needed: run scripts/setup";
    EXPECT_EQ(std::system(("desktop-file-validate '" + desktop.string() + "'").c_str()), 0);
    EXPECT_EQ(std::system(("appstreamcli validate --no-net '" + metainfo.string() + "'").c_str()), 0);
}

// Played from the read-only prefix, with no variable naming its data: a race won, a race lost on
// the clock, a high score typed in and the tournament saved. The prefix is as it was installed,
// the folder the game was started in holds only the session's own files, and the player's files
// lie in the player's folders.
TEST_F(Install, TheInstalledGamePlaysFromAReadOnlyPrefixAndWritesOnlyThePlayersFolders)
{
    MakeReadOnly(prefix);
    const Snapshot before = Take(prefix);

    e2e::SessionOptions options;
    options.program = prefix / "bin" / "tumblewick";
    options.linkData = false;
    options.environment.push_back("TUMBLEWICK_DATA=");
    options.cacheOfItsOwn = true;
    options.asOtherUser = true;
    const std::string script = e2e::kPastLoading + Press("RETURN", 1, 1500) + Press("RETURN") + Press("DOWN", 1, 800) +
                               Press("RETURN", 1, 300) + Press("RETURN", 1, 1500) + "+7000 goal\n+6500 ball\n" +
                               Press("RETURN") + Press("RETURN", 1, 1500) + Press("RETURN", 1, 3000) +
                               "+7000 timeout\n" + Press("RETURN", 1, 5000) + Press("A", 1, 1500) + Press("B") +
                               Press("C") + Press("RETURN", 1, 300) + Press("RETURN", 1, 1500) + "+1500 quit\n";
    const e2e::Session session = e2e::RunScripted(e2e::SharedSessionName("install-session"), script, options);
    ASSERT_EQ(session.exitCode, 0) << session.log << session.err;

    EXPECT_TRUE(Take(prefix) == before) << "the prefix is unchanged";
    const std::set<std::string> expected = {"cache", "config", "share", "session.script", "session.log", "stdout.txt", "stderr.txt"};
    std::set<std::string> entries;
    for (const auto& entry : fs::directory_iterator(session.dir))
        entries.insert(entry.path().filename().string());
    EXPECT_EQ(entries, expected);

    const fs::path data = e2e::PlayerDataFolder(session.dir);
    EXPECT_NE(e2e::ReadFile(data / "HS.CFG").find("ABC"), std::string::npos) << "the high score typed in";
    EXPECT_EQ(e2e::ReadFile(data / "TOURNAMENT.SAV").size(), 151u) << "the saved tournament";
    EXPECT_TRUE(session.settings.count("Quorvane/Tumblewick/settings.txt")) << "the settings";
    int caches = 0;
    for (const auto& entry : fs::recursive_directory_iterator(e2e::PlayerCacheFolder(session.dir)))
        caches += entry.path().extension() == ".cached";
    EXPECT_GT(caches, 0) << "the vertex caches";
    EXPECT_TRUE(fs::is_regular_file(e2e::PlayerCacheFolder(session.dir) / "levels" / "level1.cached"))
        << "the first race's, as the data folder spells it";
}
