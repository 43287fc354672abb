// The build's data step (cmake/GenerateData.cmake) with stand-ins for the generator: it keeps the
// files a game of an older layout wrote into the data folder (its Data folder, vertex caches)
// through failures and interrupted runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <unistd.h>

#include "BuildPaths.h"

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// Creates folders only as parents of listed files, so an empty map leaves root itself missing. The
// cases with an empty set rely on this to start with no data folder at all.
void Write(const fs::path& root, const Files& files)
{
    for (const auto& [path, bytes] : files) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << bytes;
    }
}

// Keys are paths relative to root, so the result compares directly with a map given to Write.
// Empty folders leave no trace in it.
Files Read(const fs::path& root)
{
    Files files;
    // The iterator throws on a missing folder, so a folder that is not there reads as an empty
    // set.
    if (!fs::is_directory(root))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[fs::relative(entry.path(), root).string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    return files;
}

TEST(DataStep, TheGamesFilesSurviveFailuresAndInterruptedRuns)
{
    const char* cmake = std::getenv("TW_CMAKE_COMMAND");
    ASSERT_NE(cmake, nullptr) << "TW_CMAKE_COMMAND names the cmake that runs the data step";
    const Files played = {{"Data/HS.CFG", "scores"}, {"Data/TOURNAMENT.SAV", "save"}, {"levels/level1.cached", "cache"}};
    const struct {
        const char* what;
        const char* generator;  // mkdir: a generator that writes an empty set
        // What lies in data and in data.new when the step starts.
        Files before, freshBefore;
        bool succeeds;
        Files after;
    } cases[] = {
        {"a regeneration", "mkdir", {{"Data/HS.CFG", "scores"}, {"Data/TOURNAMENT.SAV", "save"},
                                     {"levels/level1.cached", "cache"}, {"levels/level1.meshworld", "old"}},
         {}, true, played},
        {"any spelling", "mkdir", {{"data/hs.cfg", "scores"}}, {}, true, {{"data/hs.cfg", "scores"}}},
        {"a failed generator", "false", {{"Data/HS.CFG", "scores"}, {"levels/level1.meshworld", "old"}}, {}, false,
         {{"Data/HS.CFG", "scores"}, {"levels/level1.meshworld", "old"}}},
        {"a run stopped after carrying the files into the new set", "mkdir", {{"levels/level1.meshworld", "old"}},
         played, true, played},
        {"a run stopped after removing the old set", "mkdir", {}, played, true, played},
        {"kept files in both sets: nothing is removed", "mkdir", {{"Data/HS.CFG", "this"}},
         {{"Data/HS.CFG", "that"}}, false, {{"Data/HS.CFG", "this"}}},
    };
    // The process id keeps test processes that run at the same time out of each other's folders.
    const fs::path root = fs::path(TW_BINARY_DIR) / "tests" / ("data-step-" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        const fs::path data = root / "data", fresh = root / "data.new";
        Write(data, c.before);
        Write(fresh, c.freshBefore);
        // The quotes let paths hold spaces, and cmake needs the -D definitions ahead of -P to pass
        // them to the script.
        const std::string step = std::string("'") + cmake + "' -DGENERATOR=" + c.generator + " -DDATA='" +
                                 data.string() + "' -P '" TW_SOURCE_DIR "/cmake/GenerateData.cmake' > /dev/null 2>&1";
        EXPECT_EQ(std::system(step.c_str()) == 0, c.succeeds);
        Files after = Read(data);
        // Only the other files are compared. Erasing a missing key does nothing, so this also
        // suits the runs that fail.
        after.erase(".generated");
        EXPECT_EQ(after, c.after);
        // Success must leave no data.new behind. A failure that began with files there must leave
        // them untouched; one that began without them is not checked.
        if (c.succeeds) {
            EXPECT_FALSE(fs::exists(fresh));
        } else if (!c.freshBefore.empty()) {
            EXPECT_EQ(Read(fresh), c.freshBefore) << "the other set's files are still there";
        }
    }
    fs::remove_all(root);
}

}  // namespace
