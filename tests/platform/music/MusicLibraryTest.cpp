/*
 * Runs the module library on its silent device, the null library that only tracks positions, and
 * the file reader beneath them. Loading returns a handle, with 0 for failure, and the reason is
 * then fetched from the library as an error code. The order of calls matters: Init must succeed
 * before a load can, and Free ends the handles. The error cases go through that order step by
 * step, and the prefetch cases must give the same codes as plain loads.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/music/Music.h"
#include "platform/music/null/NullMusicLibrary.h"
#include "platform/music/openmpt/ModulePrefetch.h"
#include "platform/music/openmpt/OpenMptMusicLibrary.h"
#include "tests/support/TemporaryFolder.h"

namespace {

std::string Fixture(const char* name)
{
    // Returned by value: a caller that passes c_str() straight on may do so only within the same
    // statement, as the temporary string ends with it.
    return std::string(TW_AUDIO_FIXTURES) + "/" + name;
}

// The library with the silent device: everything but the output itself.
TEST(MusicLibraryTest, ModuleLibraryErrorCodes)
{
    platform::OpenMptMusicLibrary library;
    std::string module = Fixture("music/music.mo3");
    // The file is a good one, so the failure comes from the missing Init alone.
    EXPECT_EQ(library.LoadModule(module.c_str(), true), 0u);
    EXPECT_EQ(library.ErrorGetCode(), platform::kMusicErrorNotInitialized);
    EXPECT_FALSE(library.Init(5, 44100));
    EXPECT_EQ(library.ErrorGetCode(), platform::kMusicErrorDevice);
    // Succeeds after the failed attempt above, so a refused device leaves the library
    // uninitialized and free to try again.
    ASSERT_TRUE(library.Init(platform::kMusicDeviceNone, 44100));
    EXPECT_FALSE(library.Init(platform::kMusicDeviceNone, 44100));
    EXPECT_EQ(library.ErrorGetCode(), platform::kMusicErrorAlreadyInitialized);
    EXPECT_TRUE(library.Start());

    EXPECT_EQ(library.LoadModule(Fixture("music/none.mo3").c_str(), true), 0u);
    EXPECT_EQ(library.ErrorGetCode(), platform::kMusicErrorFileOpen);
    // This file exists but holds no module, which sets the format error apart from the open error
    // before it.
    EXPECT_EQ(library.LoadModule(Fixture("jukebox.xml").c_str(), true), 0u);
    EXPECT_EQ(library.ErrorGetCode(), platform::kMusicErrorFormat);

    // The game loads its module three times and plays them side by side.
    platform::MusicHandle a = library.LoadModule(module.c_str(), true);
    platform::MusicHandle b = library.LoadModule(module.c_str(), true);
    platform::MusicHandle c = library.LoadModule(module.c_str(), true);
    ASSERT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_TRUE(library.Play(a, 3, platform::kMusicPlayKeepFlags, true));
    EXPECT_TRUE(library.Play(b, 0x00020001, platform::kMusicPlayNoLoop, true));
    EXPECT_TRUE(library.SetChannelVolume(a, 50));
    EXPECT_TRUE(library.StopChannel(b));
    EXPECT_FALSE(library.Play(999, 0, 0, true));
    EXPECT_EQ(library.ErrorGetCode(), platform::kMusicErrorHandle);
    EXPECT_TRUE(library.Stop());
    EXPECT_TRUE(library.Free());
    EXPECT_FALSE(library.StopChannel(a));  // freed with the library
}

// A module read ahead on its thread loads as its file does, for the path it was read for only.
TEST(MusicLibraryTest, APrefetchedModuleLoadsAsItsFileDoes)
{
    const std::string module = Fixture("music/music.mo3"), missing = Fixture("music/none.mo3"),
                      notAModule = Fixture("jukebox.xml");
    // In the last two cases the path read ahead is not the one loaded, so the result must follow
    // the loaded path: a bad prefetch must not spoil a good file, nor a good one hide a missing
    // file.
    struct Case {
        std::string prefetched, loaded;
        int code;
    } const cases[] = {
        {module, module, platform::kMusicOk},
        {missing, missing, platform::kMusicErrorFileOpen},
        {notAModule, notAModule, platform::kMusicErrorFormat},
        {notAModule, module, platform::kMusicOk},
        {module, missing, platform::kMusicErrorFileOpen},
    };
    platform::OpenMptMusicLibrary library;
    ASSERT_TRUE(library.Init(platform::kMusicDeviceNone, 44100));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefetched + " -> " + c.loaded);
        platform::PrefetchModule(c.prefetched);
        // Twice: the second load reads the file again.
        for (int load = 0; load < 2; ++load) {
            const platform::MusicHandle handle = library.LoadModule(c.loaded.c_str(), true);
            EXPECT_EQ(handle != 0, c.code == platform::kMusicOk);
            // Checked after successes too: a good load has to reset the code that an earlier case
            // left behind.
            EXPECT_EQ(library.ErrorGetCode(), c.code);
        }
    }
    EXPECT_TRUE(library.Free());
}

// A file no module reaches (2 GB, sparse) is not read at all: the load fails as a file that
// cannot be opened, not as memory run out, and takes no memory.
TEST(MusicLibraryTest, AFileLargerThanAnyModuleIsNotRead)
{
    const std::string folder = tw_test::NewTemporaryFolder("music");
    const std::string file = folder + "/music.mo3";
    // Creates the empty file and closes it at the end of the statement, as resize_file needs a
    // file that exists.
    std::ofstream{file};
    // The cast comes before the shift because 2 << 30 is 2147483648, one more than a 32-bit int
    // holds.
    std::filesystem::resize_file(file, uintmax_t(2) << 30);
    std::vector<unsigned char> bytes;
    EXPECT_EQ(platform::ReadMusicFile(file.c_str(), &bytes), platform::kMusicErrorFileOpen);
    EXPECT_TRUE(bytes.empty());
    std::filesystem::remove_all(folder);
}

TEST(MusicLibraryTest, NullLibraryAdvancesPositions)
{
    platform::NullMusicLibrary library;
    // Orders run from 0 to 3, so both modules below start in the last one.
    library.orderCount = 4;
    ASSERT_TRUE(library.Init(platform::kMusicDeviceDefault, 44100));
    std::string module = Fixture("music/music.mo3");
    platform::MusicHandle looping = library.LoadModule(module.c_str(), true);
    platform::MusicHandle once = library.LoadModule(module.c_str(), true);
    library.Play(looping, 3, platform::kMusicPlayKeepFlags, true);
    library.Play(once, 3, platform::kMusicPlayNoLoop, true);
    library.AdvanceRows(70);
    // Starting at order 3, 64 of the 70 rows finish that order. The looping module wraps to order
    // 0 with 6 rows left over, and the other one stops at the end.
    EXPECT_EQ(library.Find(looping)->order, 0);
    EXPECT_EQ(library.Find(looping)->row, 6);
    EXPECT_TRUE(library.Find(looping)->playing);
    EXPECT_FALSE(library.Find(once)->playing);
    EXPECT_EQ(library.LoadModule(Fixture("music/none.mo3").c_str(), true), 0u);
    EXPECT_EQ(library.ErrorGetCode(), platform::kMusicErrorFileOpen);

    // A long run's volume changes keep only the latest calls in the log.
    const size_t before = library.calls.size();
    // Three times the limit, so the log must overflow whatever it already holds.
    const size_t changes = 3 * platform::NullMusicLibrary::kCallLimit;
    for (size_t i = 0; i < changes; ++i)
        library.SetChannelVolume(looping, int(i % 100));
    EXPECT_LE(library.calls.size(), platform::NullMusicLibrary::kCallLimit);
    // Nothing goes uncounted: each call is either still in the log or in the dropped count,
    // including those made before the loop.
    EXPECT_EQ(library.calls.size() + library.droppedCalls, before + changes);
    // The newest entry survives the trimming. The 1 is the handle of the first module loaded, and
    // the volume is that of the last pass, where i is changes - 1.
    EXPECT_EQ(library.calls.back(), "SetChannelVolume(1," + std::to_string((changes - 1) % 100) + ")");
}

}  // namespace
