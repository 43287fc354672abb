// Runs nobody can answer: a crash without a display to show the report on ends by itself,
// and a run killed from outside leaves nothing that the next run takes for a crash. Every
// session has a time limit, so a run that waited for ever fails the test instead of
// blocking it.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/E2eSession.h"

namespace {

using e2e::fs::path;
using e2e::LogLines;

const std::string kIntoTheRace = "4000 keydown RETURN\n+100 keyup RETURN\n+600 keydown UP\n";
constexpr const char* kUnanswered = "nobody can see or answer the report window";

}  // namespace

TEST(UnansweredReport, ACrashWithoutADisplayEndsWithTheReportOnStandardError)
{
    for (const char* video : {"headless", "offscreen"}) {
        SCOPED_TRACE(video);
        const std::string name = std::string("crash-unanswered-") + video;
        e2e::SessionOptions options;
        options.video = video;
        options.environment.push_back("TUMBLEWICK_CRASH_TEST=race-fault");
        options.environment.push_back("XDG_STATE_HOME=" + (e2e::SessionFolder(name) / "state").string());
        const e2e::Session session = e2e::RunScripted(name, kIntoTheRace, options);
        EXPECT_EQ(session.exitCode, 128 + 11) << session.err;
        EXPECT_NE(session.err.find(kUnanswered), std::string::npos) << session.err;
        EXPECT_NE(session.err.find("CURRENTOBJECT: Board (Warm-Up)"), std::string::npos) << session.err;
        EXPECT_TRUE(e2e::fs::is_regular_file(session.dir / "state" / "tumblewick" / "crash-report.xml"));
    }
}

TEST(UnansweredReport, AKilledRunLeavesNothingThatTheNextRunTakesForACrash)
{
    // An earlier crash's report waits in the state folder the runs share.
    const path state = e2e::SessionFolder("crash-killed.state");
    e2e::fs::remove_all(state);
    e2e::fs::create_directories(state / "tumblewick");
    const std::string earlier = "<PRODUCT>Tumblewick</PRODUCT><CURRENTOBJECT>earlier</CURRENTOBJECT>";
    std::ofstream(state / "tumblewick" / "crash-report.xml") << earlier;

    e2e::SessionOptions options;
    options.environment.push_back("XDG_STATE_HOME=" + state.string());
    options.killAfterSeconds = 3;
    const e2e::Session killed = e2e::RunScripted("crash-killed", kIntoTheRace, options);
    ASSERT_EQ(killed.exitCode, 128 + 9) << killed.err;

    // The next start in the folder the killed run left, with its settings and saves.
    options.killAfterSeconds = 0;
    options.restart = true;
    const e2e::Session next = e2e::RunScripted("crash-killed", "3000 quit\n", options);
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_TRUE(LogLines(next.log, "dialog").empty()) << next.log;
    EXPECT_EQ(next.err.find("crash report"), std::string::npos) << next.err;
    EXPECT_EQ(e2e::ReadFile(state / "tumblewick" / "crash-report.xml"), earlier);
}

// A state folder the report cannot be written to, with an earlier crash's report in it: the
// report of this crash is shown (here on standard error) from memory, never the earlier one,
// which stays as it was.
TEST(UnansweredReport, AReportThatCannotBeWrittenIsShownFromMemoryAndNotAnEarlierOne)
{
    const std::string earlier = "<PRODUCT>Tumblewick</PRODUCT><CURRENTOBJECT>earlier</CURRENTOBJECT>";
    const path folder = e2e::SessionFolder("crash-unwritable") / "state" / "tumblewick";
    e2e::SessionOptions options;
    options.environment.push_back("TUMBLEWICK_CRASH_TEST=race-fault");
    options.environment.push_back("XDG_STATE_HOME=" + folder.parent_path().string());
    options.asOtherUser = true;  // root writes to a read-only folder
    options.prepare = [&](const path&) {
        e2e::fs::create_directories(folder);
        std::ofstream(folder / "crash-report.xml") << earlier;
        e2e::fs::permissions(folder, e2e::fs::perms::owner_read | e2e::fs::perms::owner_exec);
    };
    const e2e::Session session = e2e::RunScripted("crash-unwritable", kIntoTheRace, options);
    e2e::fs::permissions(folder, e2e::fs::perms::owner_all);
    EXPECT_EQ(session.exitCode, 128 + 11) << session.err;
    EXPECT_NE(session.err.find("crash report: cannot write"), std::string::npos) << session.err;
    const size_t shown = session.err.find(kUnanswered);
    ASSERT_NE(shown, std::string::npos) << session.err;
    EXPECT_NE(session.err.find("CURRENTOBJECT: Board (Warm-Up)", shown), std::string::npos) << session.err;
    EXPECT_EQ(session.err.find("earlier"), std::string::npos) << session.err;
    EXPECT_EQ(e2e::ReadFile(folder / "crash-report.xml"), earlier);
}
