// The real program crashes on purpose (TUMBLEWICK_CRASH_TEST): in the middle of a race by a
// fault or by an exception nothing catches, and during start-up before the game object
// exists. Each time the report window comes up in the program's report mode, shows the
// report and ends the process with the crash's status when Close is clicked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "tests/e2e/E2eSession.h"
#include "tests/support/LoopbackServer.h"

namespace {

using e2e::fs::path;
using e2e::LogLines;
using e2e::Session;

// Past the loading screen (loaded in some 2.6 s of the virtual clock) into the race.
const std::string kPastLoading = "4000 keydown RETURN\n+100 keyup RETURN\n";
// The report window's buttons, window pixels.
constexpr int kSendX = 127, kCloseX = 372, kButtonY = 400;

// What one crashed run leaves behind, read into memory once the process has ended, so that a test
// can compare the report file with the report window's own log.
struct CrashSession {
    Session session;
    std::string report;     // the report file as the crash left it
    std::string reportLog;  // the report mode's session log
};

// Two scripts drive one run: gameScript plays the game up to the crash, and reportScript then
// works the report window. The options are taken by value, so the variables added here stay out of
// the caller's copy, and whatever the caller put in the environment comes before them.
CrashSession RunCrash(const std::string& name, const std::string& trigger, const std::string& reportScript,
                      e2e::SessionOptions options = {}, const std::string& gameScript = kPastLoading)
{
    const path dir = e2e::SessionFolder(name);
    // RunScripted makes the session's folder anew: the report script waits beside it.
    const path scripts = e2e::SessionFolder(name + ".scripts");
    e2e::fs::create_directories(scripts);
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before the program starts.
    std::ofstream(scripts / "report.script") << reportScript;
    options.environment.push_back("TUMBLEWICK_CRASH_TEST=" + trigger);
    options.environment.push_back("XDG_STATE_HOME=" + (dir / "state").string());
    options.environment.push_back("TUMBLEWICK_REPORT_SCRIPT=" + (scripts / "report.script").string());
    options.environment.push_back("TUMBLEWICK_REPORT_SCRIPT_LOG=" + (dir / "report.log").string());
    CrashSession crash;
    crash.session = e2e::RunScripted(name, gameScript, options);
    // The report is looked for below the folder given as XDG_STATE_HOME, which keeps the run away
    // from the reports of the person running the tests.
    crash.report = e2e::ReadFile(dir / "state" / "tumblewick" / "crash-report.xml");
    crash.reportLog = e2e::ReadFile(dir / "report.log");
    return crash;
}

// The content of the report's element tag ("" when missing).
std::string Element(const std::string& report, const std::string& tag)
{
    // Both searches take the first match in the whole report, so a tag must be unique in it to be
    // read reliably. An empty element gives "" just as a missing one does.
    const size_t open = report.find("<" + tag + ">");
    const size_t close = report.find("</" + tag + ">");
    if (open == std::string::npos || close == std::string::npos)
        return "";
    // The 2 stands for the angle brackets of the opening tag. In "<PRODUCT>Tumblewick</PRODUCT>"
    // open is 0 and close is 19, so 10 characters are taken from position 9.
    return report.substr(open + tag.size() + 2, close - open - tag.size() - 2);
}

uint32_t Pixel(const platform::DecodedImage& image, uint32_t x, uint32_t y)
{
    // Rows lie one after another: (480, 100) in a picture 500 wide is entry 50480. The mask drops
    // the top eight bits, leaving red, green and blue to compare. Nothing checks the range, so the
    // point must lie inside the picture.
    return image.pixels[size_t(y) * image.width + x] & 0xffffff;
}

}  // namespace

TEST(CrashSession, AFaultInARaceShowsTheReportAndCloseEndsTheProgram)
{
    e2e::SessionOptions options;
    options.video = "offscreen";
    const path shot = e2e::SessionFolder("crash-race-fault") / "report.png";
    // The screenshot at 200 has to come before the click at 300, since that click closes the
    // window.
    const CrashSession crash =
        RunCrash("crash-race-fault", "race-fault",
                 "200 screenshot " + shot.string() + "\n300 click " + std::to_string(kCloseX) + " " +
                     std::to_string(kButtonY) + "\n",
                 options);
    // 128 plus the signal's number, here 11 for a segmentation fault; the report mode logs the
    // same sum as 139.
    EXPECT_EQ(crash.session.exitCode, 128 + 11) << crash.session.err;
    EXPECT_EQ(Element(crash.report, "CURRENTOBJECT"), "Board (Warm-Up)") << crash.report;
    EXPECT_EQ(Element(crash.report, "CURRENTOPERATION"), "Update");
    EXPECT_EQ(Element(crash.report, "PRODUCT"), "Tumblewick");
    EXPECT_EQ(Element(crash.report, "RESOLUTION"), "640 x 480 : 16");
    // Hours and minutes must be zero, while the seconds are left open because they may differ
    // between runs.
    EXPECT_EQ(Element(crash.report, "RUNTIME").substr(0, 6), "00:00:");
    EXPECT_EQ(path(Element(crash.report, "MODULE")).filename(), "tumblewick");
    EXPECT_NE(Element(crash.report, "D3D8"), "(not found)") << "the drawing context's version";
    EXPECT_EQ(LogLines(crash.reportLog, "dialog \"Tumblewick - Unexpected Error\" 500x460").size(), 1u)
        << crash.reportLog;
    EXPECT_EQ(LogLines(crash.reportLog, "exit 139").size(), 1u);

    platform::DecodedImage picture;
    // Stops here if the picture cannot be loaded, as the pixel checks below index into it.
    ASSERT_EQ(platform::LoadImageFile(shot.string(), picture), platform::ImageResult::Ok);
    ASSERT_EQ(picture.width, 500u);
    EXPECT_EQ(Pixel(picture, 480, 100), 0xff0000u) << "the red panel";
    EXPECT_EQ(Pixel(picture, 300, 360), 0x640000u) << "the report box";
}

TEST(CrashSession, AnExceptionNobodyCatchesIsReportedToo)
{
    const CrashSession crash = RunCrash("crash-race-exception", "race-exception",
                                        "100 click " + std::to_string(kCloseX) + " " + std::to_string(kButtonY) + "\n");
    // An uncaught exception ends in std::terminate, which aborts by default: signal 6, hence 134.
    EXPECT_EQ(crash.session.exitCode, 128 + 6) << crash.session.err;
    EXPECT_EQ(Element(crash.report, "CURRENTOBJECT"), "Board (Warm-Up)") << crash.report;
    EXPECT_NE(Element(crash.report, "MODULE").find("libstdc++"), std::string::npos);
    EXPECT_EQ(LogLines(crash.reportLog, "exit 134").size(), 1u) << crash.reportLog;
}

TEST(CrashSession, ACrashBeforeTheGameExistsReportsNullAndSendsIt)
{
    // The server has to exist before the run, because its port goes into the program's
    // environment. It holds the one reply that the report window will get.
    LoopbackServer server({{{"HTTP/1.0 200 OK\r\n\r\n<RESULT>OK</RESULT>\r\n"}}});
    e2e::SessionOptions options;
    options.clock = "real";
    options.environment.push_back("TUMBLEWICK_REPORT_SERVER=127.0.0.1:" + std::to_string(server.Port()));
    const path shot = e2e::SessionFolder("crash-startup") / "sent.png";
    const std::string button = " " + std::to_string(kButtonY) + "\n";
    // Send is clicked at 300 and the picture taken at 2500, which leaves time for the reply to
    // arrive and be shown before Close at 2600. The game script is empty because the crash comes
    // before there is a game to steer.
    const CrashSession crash = RunCrash("crash-startup", "startup",
                                        "300 click " + std::to_string(kSendX) + button + "2500 screenshot " +
                                            shot.string() + "\n2600 click " + std::to_string(kCloseX) + button,
                                        options, "");
    EXPECT_EQ(crash.session.exitCode, 128 + 11) << crash.session.err;
    EXPECT_EQ(crash.report, "(null)");
    EXPECT_EQ(LogLines(crash.reportLog, "dialog \"tumblewick - Unexpected Error\"").size(), 1u) << crash.reportLog;
    const std::vector<std::string> requests = server.Requests();
    // One click on Send makes exactly one request, and the check below needs that entry to exist.
    ASSERT_EQ(requests.size(), 1u);
    // The query is percent-encoded; decoded it reads "tumblewick
    // <ERRORREPORT>(null)</ERRORREPORT>" with its quotation marks, so the text sent is the same
    // "(null)" as in the report file.
    EXPECT_EQ(requests[0], "GET http://127.0.0.1:" + std::to_string(server.Port()) +
                               "/cgi-bin/errorreport.cgi?%22tumblewick%20%3CERRORREPORT%3E%28null%29%3C%2FERRORREPORT%3E%22 "
                               "HTTP/1.0\r\nUser-Agent:QuorvaneBugTracker\r\n\r\n");
    platform::DecodedImage picture;
    ASSERT_EQ(platform::LoadImageFile(shot.string(), picture), platform::ImageResult::Ok);
    // The same point is red in the race fault's picture, where nothing was sent.
    EXPECT_EQ(Pixel(picture, 480, 100), 0x0000ffu) << "the blue panel of a sent report";
    EXPECT_EQ(Pixel(picture, 300, 360), 0x000064u) << "the status box";
}
