// The real program as a new user starts it: from any folder, without a display, through
// scripts/run; and scripted sessions that report what they could not do.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>

#include "tests/e2e/E2eSession.h"
#include "BuildPaths.h"

namespace {

using e2e::LogLines;
using e2e::Session;
namespace fs = std::filesystem;

std::set<std::string> Entries(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// Started from a folder without the game's files, the game reads them from the data folder
// beside it and writes nothing where it was started (the session's folder also holds the
// player's folders: "share" is its DATA folder's).
TEST(StartUp, FindsItsDataBesideTheProgramAndWritesNothingWhereItWasStarted)
{
    e2e::SessionOptions options;
    options.linkData = false;
    options.environment.push_back("TUMBLEWICK_DATA=");
    const Session session = e2e::RunScripted("start-elsewhere", "4000 quit\n", options);
    EXPECT_EQ(session.exitCode, 0) << session.err;
    EXPECT_TRUE(LogLines(session.log, "message box").empty()) << session.log;
    const std::set<std::string> expected = {"config", "share", "session.script", "session.log", "stdout.txt", "stderr.txt"};
    EXPECT_EQ(Entries(session.dir), expected);
}

TEST(StartUp, ADataFolderThatIsNotThereIsRefusedWithAMessage)
{
    e2e::SessionOptions options;
    options.linkData = false;
    options.environment.push_back("TUMBLEWICK_DATA=/no/such/folder");
    const Session session = e2e::RunScripted("start-no-data", "4000 quit\n", options);
    EXPECT_EQ(session.exitCode, 1);
    EXPECT_NE(session.err.find("/no/such/folder is not a folder"), std::string::npos) << session.err;
}

// With no display the game says so, once, and ends at once; it never runs unseen (the script's
// quit would end it with exit code 0).
TEST(StartUp, WithoutADisplayItSaysSoOnceAndEnds)
{
    e2e::SessionOptions options;
    options.video = "sdl";
    for (const char* unset : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "XDG_RUNTIME_DIR="})
        options.environment.push_back(unset);
    const Session session = e2e::RunScripted("start-no-display", "3000 quit\n", options);
    EXPECT_EQ(session.exitCode, 1) << session.err;
    const std::string said = "was not able to open its window!";
    const std::size_t first = session.err.find(said);
    EXPECT_NE(first, std::string::npos) << session.err;
    EXPECT_EQ(session.err.find(said, first + 1), std::string::npos) << session.err;
    for (const char* other : {"Graphics::Initialize", "Invalid call", "tumblewick:"})
        EXPECT_EQ(session.err.find(other), std::string::npos) << "told again: " << session.err;
    EXPECT_EQ(LogLines(session.log, "message box").size(), 1u) << session.log;
}

TEST(StartUp, AScreenshotThatCannotBeWrittenEndsTheSessionWithCodeTwo)
{
    e2e::SessionOptions options;
    options.video = "offscreen";
    const Session session =
        e2e::RunScripted("shot-unwritable", "500 screenshot session.script/shot.png\n+1000 quit\n", options);
    EXPECT_EQ(session.exitCode, 2);
    EXPECT_NE(session.err.find("cannot write session.script/shot.png"), std::string::npos) << session.err;
}

// A backend variable the program does not know stops it before it starts anything, with the
// values it takes: it never plays on a backend nobody asked for.
TEST(StartUp, AnUnknownBackendValueEndsTheProgramWithCodeTwo)
{
    e2e::SessionOptions options;
    options.environment.push_back("TUMBLEWICK_SETTINGS=mem");
    const Session session = e2e::RunScripted("unknown-backend", "4000 quit\n", options);
    EXPECT_EQ(session.exitCode, 2);
    EXPECT_EQ(session.err, "tumblewick: TUMBLEWICK_SETTINGS=mem is not file or memory\n");
    EXPECT_EQ(session.log, "");
    EXPECT_TRUE(session.settings.empty());
}

// scripts/run builds what the game and the content generator need and nothing of the tests
// or benchmarks.
TEST(StartUp, ScriptsRunBuildsOnlyTheGameAndTheContentGenerator)
{
    const std::string script = e2e::ReadFile(fs::path(TW_SOURCE_DIR) / "scripts" / "run");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(script, found, std::regex("cmake --build build --target ([^\\n]+)"))) << script;
    const std::string targets = found[1].str();
    EXPECT_EQ(targets, "tumblewick tw-content-gen");
    const std::string command = "ninja -C '" TW_BINARY_DIR "' -t inputs " + targets + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string inputs;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        inputs.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << inputs;
    EXPECT_NE(inputs.find("shell/app/Main.cpp"), std::string::npos) << inputs;
    for (const char* other : {"tests/", "bench/"})
        EXPECT_EQ(inputs.find(other), std::string::npos) << other << " in\n" << inputs;
}

}  // namespace
