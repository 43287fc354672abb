// The player's own folders: where "DATA" and the vertex caches go once the program uses them, and
// the take-over of the files an older layout kept in the game's data folder. A program of its own:
// once in use, the player's folders stay in use for the rest of the process.

#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"
#include "platform/files/PlayerFolders.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "Quorvane\\Tumblewick";

// Sets a variable for the scope (nullopt: unset), and puts it back after.
class Variable {
public:
    Variable(const char* name, std::optional<std::string> value) : name(name)
    {
        if (const char* old = std::getenv(name))
            previous = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~Variable()
    {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PlayerFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = tw_test::NewTemporaryFolder("players");
        fs::create_directories(root / "game");
        platform::SetDataFolder((root / "game").string());
    }
    void TearDown() override
    {
        platform::SetDataFolder({});
        fs::remove_all(root);
        platform::ForgetResolvedFolders();
    }
    void Write(const fs::path& path, const std::string& bytes)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Every entry below a folder with its bytes ("" for folders and other non-files).
    static std::map<std::string, std::string> Tree(const fs::path& folder)
    {
        std::map<std::string, std::string> tree;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            tree[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? Read(entry.path()) : "";
        return tree;
    }
    fs::path PlayerData() const { return root / "share" / "Quorvane" / "Tumblewick"; }

    fs::path root;
};

TEST(UserFolder, TheVariableElseBelowHomeAndARelativeOneCountsAsUnset)
{
    const struct {
        std::optional<std::string> variable, home;
        const char* expected;
    } cases[] = {
        {"/x/data", "/home/p", "/x/data"},
        {std::nullopt, "/home/p", "/home/p/.local/share"},
        {"", "/home/p", "/home/p/.local/share"},
        {"x/data", "/home/p", "/home/p/.local/share"},
        {std::nullopt, "home/p", ""},
        {"x/data", std::nullopt, ""},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        Variable variable("XDG_DATA_HOME", c.variable), home("HOME", c.home);
        EXPECT_EQ(platform::UserFolder("XDG_DATA_HOME", ".local/share"), c.expected)
            << c.variable.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

TEST_F(PlayerFoldersTest, TheDataFolderAndTheCachesMoveToThePlayersFolders)
{
    Variable data("XDG_DATA_HOME", (root / "share").string()), cache("XDG_CACHE_HOME", (root / "cache").string());
    if (!platform::PlayerFoldersInUse()) {
        EXPECT_EQ(platform::ResolvePath("DATA\\HS.CFG"), (root / "game/DATA/HS.CFG").string());
        EXPECT_EQ(platform::CachePath("levels\\level1.cached"), "levels\\level1.cached");
    }
    platform::UsePlayerFolders(kName);
    fs::create_directories(PlayerData() / "Data");
    const struct {
        const char* given;
        fs::path expected;
    } cases[] = {
        {"DATA\\HS.CFG", PlayerData() / "Data/HS.CFG"},
        {"data/TOURNAMENT.SAV", PlayerData() / "Data/TOURNAMENT.SAV"},
        {"Data", PlayerData() / "Data"},
        {"levels\\level1.meshworld", root / "game/levels/level1.meshworld"},
        {"database\\x", root / "game/database/x"},
        {"/elsewhere/DATA/HS.CFG", "/elsewhere/DATA/HS.CFG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ResolvePath(c.given), c.expected.string()) << c.given;

    const fs::path caches = root / "cache" / "Quorvane" / "Tumblewick";
    Write(root / "game" / "levels" / "Level1.meshworld", "");
    EXPECT_EQ(platform::ResolvePath(platform::CachePath("Levels\\LEVEL1.cached")), (caches / "levels/LEVEL1.cached").string())
        << "the data folder's spelling";
    EXPECT_EQ(platform::ResolvePath(platform::CachePath("/tmp/x/quad.cached")), (caches / "tmp/x/quad.cached").string());
    // A path that climbs out gets no place to write.
    fs::create_directories(root / "cache" / "Quorvane");
    EXPECT_FALSE(platform::WriteWholeFile(platform::CachePath("..\\..\\out.cached"), "x", 1));
    EXPECT_FALSE(fs::exists(root / "cache" / "out.cached"));
    EXPECT_FALSE(fs::exists(root / "out.cached"));
}

// Without a home folder, or with something else where a folder must be, nothing is kept: every
// read finds nothing, every write and folder creation fails at once, and nothing lands in the
// folder the program runs in or replaces what is in the way.
TEST_F(PlayerFoldersTest, WithoutAPlaceForThemThePlayersFilesAreNotKept)
{
    const fs::path previous = fs::current_path();
    fs::create_directories(root / "run");
    fs::current_path(root / "run");
    Write(root / "blocked" / "Quorvane", "in the way");
    const struct {
        const char* what;
        std::optional<std::string> data, cache, home;
    } cases[] = {
        {"no home", std::nullopt, std::nullopt, std::nullopt},
        {"relative folders", "share", "cache", "home"},
        {"a file in place of a folder", (root / "blocked").string(), (root / "blocked").string(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Variable data("XDG_DATA_HOME", c.data), cache("XDG_CACHE_HOME", c.cache), home("HOME", c.home);
        platform::UsePlayerFolders(kName);
        EXPECT_FALSE(platform::CreateFolders("Data"));
        EXPECT_FALSE(platform::FileExists("DATA\\HS.CFG"));
        EXPECT_FALSE(platform::WriteWholeFile("DATA\\HS.CFG", "x", 1));
        EXPECT_FALSE(platform::CreateFolders(platform::CachePath("levels")));
        EXPECT_FALSE(platform::WriteWholeFile(platform::CachePath("levels\\level1.cached"), "x", 1));
        EXPECT_TRUE(fs::is_empty(root / "run"));
        EXPECT_EQ(Read(root / "blocked" / "Quorvane"), "in the way");
    }
    fs::current_path(previous);
}

// An older layout kept its files in the game's data folder's own DATA folder. They are copied to
// the player's on the first start that finds none of them there, and left where they were.
TEST_F(PlayerFoldersTest, TheFilesOfAnOlderLayoutAreTakenOverOnceAndLeftWhereTheyWere)
{
    Variable data("XDG_DATA_HOME", (root / "share").string()), cache("XDG_CACHE_HOME", (root / "cache").string());
    const struct {
        const char* what;
        const char* olderFolder;
        std::map<std::string, std::string> older, player;
        std::map<std::string, std::string> expected;  // the player's DATA folder afterwards
        bool fifo = false;                             // the older HS.CFG is a FIFO
    } cases[] = {
        {"both taken over", "Data", {{"HS.CFG", "scores"}, {"TOURNAMENT.SAV", "save"}}, {},
         {{"HS.CFG", "scores"}, {"TOURNAMENT.SAV", "save"}}},
        {"any spelling", "data", {{"hs.cfg", "scores"}}, {}, {{"HS.CFG", "scores"}}},
        {"the player's own come first", "DATA", {{"HS.CFG", "old"}, {"TOURNAMENT.SAV", "old"}},
         {{"TOURNAMENT.SAV", "new"}}, {{"TOURNAMENT.SAV", "new"}}},
        {"nothing to take over", "Data", {}, {}, {}},
        {"a FIFO is no file and is passed by", "Data", {{"TOURNAMENT.SAV", "save"}}, {},
         {{"TOURNAMENT.SAV", "save"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root / "game");
        fs::remove_all(root / "share");
        fs::create_directories(root / "game" / c.olderFolder);
        for (const auto& [name, bytes] : c.older)
            Write(root / "game" / c.olderFolder / name, bytes);
        if (c.fifo) {
            ASSERT_EQ(mkfifo((root / "game" / c.olderFolder / "HS.CFG").c_str(), 0644), 0);
        }
        for (const auto& [name, bytes] : c.player)
            Write(PlayerData() / "Data" / name, bytes);
        const auto olderBefore = Tree(root / "game");

        platform::UsePlayerFolders(kName);
        ASSERT_TRUE(platform::CreateFolders("Data"));
        platform::TakeOverOlderPlayerFiles({"DATA\\HS.CFG", "DATA\\TOURNAMENT.SAV"});

        EXPECT_EQ(Tree(PlayerData() / "Data"), c.expected) << "whole copies, and nothing else";
        EXPECT_EQ(Tree(root / "game"), olderBefore) << "the older files stay as they were";
    }
}

// A folder in the way of the player's DATA folder: the older files stay, nothing else is touched.
TEST_F(PlayerFoldersTest, ATakeOverThatCannotBeWrittenLosesNothing)
{
    Variable data("XDG_DATA_HOME", (root / "share").string());
    Write(root / "game" / "Data" / "HS.CFG", "scores");
    Write(PlayerData() / "Data", "a file, not a folder");
    platform::UsePlayerFolders(kName);
    EXPECT_FALSE(platform::CreateFolders("Data"));
    platform::TakeOverOlderPlayerFiles({"DATA\\HS.CFG", "DATA\\TOURNAMENT.SAV"});
    EXPECT_EQ(Read(root / "game" / "Data" / "HS.CFG"), "scores");
    EXPECT_EQ(Read(PlayerData() / "Data"), "a file, not a folder");
    EXPECT_EQ(Tree(PlayerData()).size(), 1u);
}

}  // namespace
