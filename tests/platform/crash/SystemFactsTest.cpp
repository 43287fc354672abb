/*
 * Checks the kernel and library versions the platform code reports against uname and SDL, and how
 * published versions are replaced and cut.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/utsname.h>

#include <string>

#include "platform/crash/SystemFacts.h"

TEST(SystemFacts, TheKernelIsNamedWithItsReleaseAndVersion)
{
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    EXPECT_EQ(platform::KernelVersion(), std::string(names.sysname) + " " + names.release + " " + names.version);
}

TEST(SystemFacts, LibraryVersionsArePublishedReplacedAndCut)
{
    SDL_version linked;
    SDL_GetVersion(&linked);
    const std::string sdl =
        std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." + std::to_string(linked.patch);
    // Must stop the test on null, since the next line compares the pointer with a std::string.
    ASSERT_NE(platform::LibraryVersion("SDL2"), nullptr);
    EXPECT_EQ(platform::LibraryVersion("SDL2"), sdl);
    EXPECT_EQ(platform::LibraryVersion("Nothing"), nullptr);

    platform::PublishLibraryVersion("TestLib", "1.0");
    platform::PublishLibraryVersion("TestLib", "2.0 with a much longer name");
    EXPECT_STREQ(platform::LibraryVersion("TestLib"), "2.0 with a much longer name");
    // The string is gone after this statement, so the version has to be copied; 127 of its 500
    // characters are kept.
    platform::PublishLibraryVersion("LongLib", std::string(500, 'v').c_str());
    EXPECT_EQ(std::string(platform::LibraryVersion("LongLib")), std::string(127, 'v'));
}
