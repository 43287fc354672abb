// The crash report and the report window: what the report holds, how the window looks and
// what each answer of the report server shows.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/XmlElement.h"
#include "engine/core/XmlReader.h"
#include "engine/diag/CrashReport.h"
#include "engine/diag/CrashReporter.h"
#include "engine/diag/WebClient.h"
#include "platform/crash/SystemFacts.h"
#include "platform/net/scripted/ScriptedNet.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestPlatform.h"

namespace {

// Collects the top-level elements in order as name and content. The content is raw, so escaped
// markup stays escaped in what the tests compare. NextElement hands over ownership, hence the
// delete.
std::vector<std::pair<std::string, std::string>> Elements(const char* xml)
{
    std::vector<std::pair<std::string, std::string>> out;
    XmlReader reader;
    reader.OpenString(xml);
    while (XmlElement* element = reader.NextElement()) {
        out.emplace_back(element->Name(), element->Content());
        delete element;
    }
    return out;
}

// Installs the test platform before each test and keeps a pointer to its headless system, whose
// clock and script the tests control. The pointer is borrowed from testPlatform and is null until
// SetUp has run.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testPlatform.Install();
        system = testPlatform.headless;
    }
    tw_test::TestPlatform testPlatform;
    platform::HeadlessSystem* system = nullptr;
};

// Supplies an address that lies in this program's own code; noinline keeps it a function of its
// own.
__attribute__((noinline)) int SomeCode(int x) { return x + 1; }

}  // namespace

using CrashReportContents = HeadlessTest;

TEST_F(CrashReportContents, WithoutAnAppTheReportIsNull)
{
    ASSERT_EQ(App::Instance(), nullptr);
    CrashReport report;
    CrashReporter::BuildReport({SIGSEGV, reinterpret_cast<uintptr_t>(&SomeCode), false}, report);
    EXPECT_STREQ(report.Text(), "(null)");
}

TEST_F(CrashReportContents, EveryElementInItsOrderWithTheAppsState)
{
    // Set before the App is made, because RUNTIME counts from that moment. The clock later moves
    // on by 3725.999 seconds: 3600 + 120 + 5 give 01:02:05, and the 999 ms are dropped.
    system->GetClock().Set(1000);
    App app;
    app.appName = "Tumblewick";
    app.versionText = "V2.17";
    app.currentObject = "Board <Warm-Up> & more";
    app.currentOperation = "Update";
    app.trace = "FinishLoad(OK)";
    // One hour, two minutes and five seconds after the App was made.
    system->GetClock().Set(1000 + 3725 * 1000 + 999);

    CrashReport report;
    CrashReporter::BuildReport({SIGSEGV, reinterpret_cast<uintptr_t>(&SomeCode) + 1, false}, report);
    const auto elements = Elements(report.Text());
    std::vector<std::string> tags;
    for (const auto& [tag, value] : elements)
        tags.push_back(tag);
    EXPECT_EQ(tags, (std::vector<std::string>{"MODULE", "CRASH_ADDRESS", "PRODUCT", "VERSION", "RUNTIME", "FULLSCREEN",
                                              "DXDISPLAY", "RESOLUTION", "SAFEMODE", "OS", "DDRAW", "D3D8", "D3D9",
                                              "DSOUND", "DPLAY", "CURRENTOBJECT", "CURRENTOPERATION",
                                              "EXTENDED_INFO"}));
    ASSERT_EQ(elements.size(), tags.size());
    // readlink adds no terminator, so the array starts zeroed and its last byte is held back.
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    EXPECT_EQ(elements[0].second, self);
    // Four characters for the section, a colon and eight more make 13.
    EXPECT_EQ(elements[1].second.size(), 13u);
    EXPECT_EQ(elements[1].second[4], ':');
    EXPECT_NE(elements[1].second.substr(0, 4), "0000") << "a section was found";
    // Starts at PRODUCT, the third element, which is why the loop below compares with i + 2; the
    // first two depend on the built program and were checked above. D3D8 takes the OpenGL version,
    // or "(not found)" when LibraryVersion returns null, as a std::string cannot be made from
    // null.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"PRODUCT", "Tumblewick"},
        {"VERSION", "V2.17"},
        {"RUNTIME", "01:02:05"},
        {"FULLSCREEN", "false"},
        {"DXDISPLAY", "(unknown)"},
        {"RESOLUTION", "640 x 480 : 16"},
        {"SAFEMODE", "false"},
        {"OS", platform::KernelVersion()},
        {"DDRAW", platform::LibraryVersion("SDL2")},
        {"D3D8", platform::LibraryVersion("OpenGL") ? platform::LibraryVersion("OpenGL") : "(not found)"},
        {"D3D9", "(not found)"},
        {"DSOUND", platform::LibraryVersion("SDL2")},
        {"DPLAY", "(not found)"},
        {"CURRENTOBJECT", "Board &lt;Warm-Up&gt; &amp; more"},
        {"CURRENTOPERATION", "Update"},
        {"EXTENDED_INFO", "FinishLoad(OK)"},
    };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(elements[i + 2], expected[i]);
    // An address in no module gives the neutral values.
    CrashReport nowhere;
    // Address 16 belongs to no loaded module, so the module name is empty and the address is all
    // zeros, but both elements are still written.
    CrashReporter::BuildReport({SIGSEGV, 16, false}, nowhere);
    const auto neutral = Elements(nowhere.Text());
    EXPECT_EQ(neutral[0], std::make_pair(std::string("MODULE"), std::string()));
    EXPECT_EQ(neutral[1], std::make_pair(std::string("CRASH_ADDRESS"), std::string("0000:00000000")));
}

namespace {

// The panel's colours at the two points the tests probe: red shades before a send, blue ones after
// the first pass of a send.
constexpr platform::Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kDarkRed{100, 0, 0}, kDarkBlue{0, 0, 100};

// A kernel version text holds "#" and a breadcrumb may hold "%".
const char* const kReport = "<PRODUCT>Tumblewick</PRODUCT><OS>Linux 6.1 #1 SMP 100%</OS>";

// The text a standard URL parser takes from a query; "" when it holds anything but
// unreserved characters and "%XX".
std::string DecodedQuery(const std::string& query)
{
    std::string text;
    for (size_t i = 0; i < query.size(); ++i) {
        const char c = query[i];
        if (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-._~", c)) {
            text += c;
        } else if (c == '%' && i + 2 < query.size() && std::isxdigit(static_cast<unsigned char>(query[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(query[i + 2]))) {
            // Two hex digits make one byte: "%22" is 34, the double quote. Adding 2 here and 1 in
            // the loop steps past the whole escape.
            text += char(std::stoi(query.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            return "";
        }
    }
    return text;
}

// Must stay above kSuccess and kNoResult: these strings are built in the order they are defined,
// and both of the others begin with this one.
const std::string kContacting = "Contacting Quorvane ...\r\n\r\n";
const std::string kSuccess = kContacting +
                             "Error report sent successfully!\r\nThank you for your feedback!\r\n\r\n"
                             "You can click the close button to safely shut down this\r\nprogram now.";
const std::string kNoResult = kContacting +
                              "Error: Could not contact Quorvane reporting server!\r\n\r\n"
                              "We're sorry, we could not process your error report.  This\r\n"
                              "may be due to a temporary server outage, or could be because\r\n"
                              "you are not connected to the internet.  You may press\r\n"
                              "Send Report if you wish to try to report this error again,\r\n"
                              "or click the close button to close the program.";
// The status text for a send that failed for the given reason. With contacting false the first
// line is left out, as when no server is configured and nothing is contacted.
std::string Failure(const std::string& reason, bool contacting = true)
{
    return (contacting ? kContacting : "") + "Could not send error report:\r\n" + reason +
           "\r\n\r\n"
           "We're sorry we couldn't connect to deliver this error\r\n"
           "report, but we appreciate the effort!  You can click\r\n"
           "Send Report to try again, or simply click the close\r\n"
           "button to shut down the program.";
}

// Opens a report window over a scripted network on which reports.test leads to this machine, so a
// LoopbackServer can play the report server. Tests then press buttons with OnCommand, run the
// window's loop pass by pass and read the controls and pixels.
class ReportWindowTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        auto scripted = std::make_unique<platform::ScriptedNet>();
        scripted->AddHost("reports.test", platform::NetAddress{0x7f000001});
        platform::InstallNet(std::move(scripted));
        reporter = std::make_unique<CrashReporter>();
        reporter->appName = "Tumblewick";
        reporter->report = kReport;
        // Stops the setup when there is no window, since the helpers below use it without a check.
        // One pass then runs before the test body starts.
        ASSERT_TRUE(reporter->OpenReportWindow(XmlToText(reporter->report)));
        reporter->RunPass();
    }
    void TearDown() override
    {
        // The reporter goes first, so that its web client ends while the network is still
        // installed. The server variable is removed, so that no later test inherits it.
        reporter.reset();
        platform::InstallNet(nullptr);
        unsetenv(CrashReporter::ServerVariable);
    }

    // The reporter finds its server through this environment variable, which tests set after the
    // window is open but before the send.
    void UseServer(int port)
    {
        setenv(CrashReporter::ServerVariable, ("reports.test:" + std::to_string(port)).c_str(), 1);
    }

    // Passes of the window's loop until the outcome of a send is shown.
    void RunUntilHandled(uint32_t step = 1)
    {
        // Repeats a pass and a clock step until the reporter marks the send as handled. Time-outs
        // and retry waits follow the virtual clock, so a larger step gets through them in fewer
        // passes.
        LoopbackServer::RunOnVirtualClock([&] { reporter->RunPass(); }, [&] { return reporter->handled; },
                                          [&] { system->GetClock().Advance(step); });
        // One more pass, so that the text and the button match the outcome before a test reads
        // them.
        reporter->RunPass();
    }

    std::string Status() const { return reporter->window->Control(CrashReporter::StatusBoxId)->text; }
    bool SendEnabled() const { return reporter->window->Control(CrashReporter::SendButtonId)->enabled; }
    platform::Rgb At(int x, int y) const { return reporter->window->Picture().PixelAt(x, y); }

    std::unique_ptr<CrashReporter> reporter;
};

}  // namespace

TEST_F(ReportWindowTest, TheWindowShowsTheReportOnTheRedPanel)
{
    const platform::DialogWindow& window = *reporter->window;
    EXPECT_EQ(window.Title(), "Tumblewick - Unexpected Error");
    EXPECT_EQ(window.Control(CrashReporter::ReportBoxId)->text, "PRODUCT: Tumblewick\r\nOS: Linux 6.1 #1 SMP 100%\r\n");
    EXPECT_TRUE(window.Control(CrashReporter::ReportBoxId)->visible);
    EXPECT_FALSE(window.Control(CrashReporter::StatusBoxId)->visible);
    EXPECT_EQ(window.Control(CrashReporter::SendButtonId)->text, "Send Report");
    EXPECT_EQ(window.Control(CrashReporter::CloseButtonId)->text, "Close Tumblewick");
    EXPECT_EQ(window.Control(-1)->text.substr(0, 51), "Tumblewick has encountered an unexpected error!  Pr");
    EXPECT_EQ(At(480, 100), kRed);
    EXPECT_EQ(At(400, 300), kDarkRed);
    EXPECT_EQ(At(0, 200), (platform::Rgb{255, 255, 255}));
    EXPECT_EQ(At(window.ClientWidth() - 1, 200), (platform::Rgb{128, 128, 255}));
}

TEST(ReadableReport, TheWindowSaysWhatStandsForTheWindowsLibrariesAndTheReportKeepsItsElements)
{
    const String report("<RESOLUTION>800 x 600 : 32</RESOLUTION><DXDISPLAY>D3DFMT_X8R8G8B8</DXDISPLAY>"
                        "<OS>Linux 6.1</OS><DDRAW>2.26.5</DDRAW><D3D8>2.1 Mesa 22.3</D3D8><D3D9>(not found)</D3D9>"
                        "<DSOUND>2.26.5</DSOUND><DPLAY>(not found)</DPLAY><CURRENTOBJECT>Board</CURRENTOBJECT>");
    // DDRAW, DSOUND and D3D8 get the names of the libraries that stand in for them, the display
    // format loses its D3DFMT_ prefix, and D3D9 and DPLAY, both not found, are left out.
    EXPECT_STREQ(CrashReporter::ReadableReport(report).Text(),
                 "RESOLUTION: 800 x 600 : 32\r\nDISPLAY FORMAT: X8R8G8B8\r\nOS: Linux 6.1\r\nSDL: 2.26.5\r\n"
                 "OPENGL: 2.1 Mesa 22.3\r\nSDL AUDIO: 2.26.5\r\nCURRENTOBJECT: Board\r\n");
}

TEST_F(ReportWindowTest, CloseEndsTheWindowsLoop)
{
    reporter->OnCommand(CrashReporter::CloseButtonId, 0);
    EXPECT_FALSE(reporter->windowClosed) << "closing goes through the window's messages";
    reporter->RunPass();
    EXPECT_TRUE(reporter->windowClosed);
}

TEST_F(ReportWindowTest, WithoutAReportServerSendSaysSoAtOnce)
{
    unsetenv(CrashReporter::ServerVariable);
    reporter->OnCommand(CrashReporter::SendButtonId, 0);
    reporter->RunPass();
    EXPECT_EQ(Status(), Failure("No report server is configured", false));
    // Nothing is under way, so the button must still be usable.
    EXPECT_TRUE(SendEnabled());
}

TEST_F(ReportWindowTest, EachAnswerOfTheServerShowsItsText)
{
    struct Case {
        const char* name;
        std::vector<LoopbackServer::Answer> answers;
        bool closedPort;
        uint32_t step;  // virtual ms a pass
        std::string status;
        bool sendEnabled;
        int requests;
    };
    // The result is recognised with or without an HTTP header, in upper, lower or mixed case, and
    // also when it arrives in two pieces. requests counts accepted connections: a retry makes a
    // second one, a refused port none. Two rows that have to wait use 10 virtual ms a pass to get
    // there sooner.
    const Case cases[] = {
        {"ok", {{{"HTTP/1.0 200 OK\r\n\r\n<RESULT>ok</RESULT>"}}}, false, 1, kSuccess, false, 1},
        {"ok, the connection kept open", {{{"HTTP/1.0 200 OK\r\n\r\n<RESULT>", "OK</RESULT>"}, 30, false, true}},
         false, 10, kSuccess, false, 1},
        {"retry, then ok",
         {{{"<RESULT>Retry</RESULT>"}}, {{"<RESULT>OK</RESULT>"}}},
         false, 1, kSuccess, false, 2},
        {"no result", {{{"HTTP/1.0 500 Oops\r\n\r\nnothing"}}}, false, 1, kNoResult, true, 1},
        {"refused", {}, true, 1, Failure("Could not connect to server"), true, 0},
        {"silent", {{{}, 0, true}}, false, 10, Failure("Time-out"), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once; running it again for each row gives a new
        // window with an enabled button and no status from the row before.
        SetUp();
        auto server = std::make_unique<LoopbackServer>(c.answers);
        UseServer(c.closedPort ? LoopbackServer::ClosedPort() : server->Port());
        reporter->OnCommand(CrashReporter::SendButtonId, 0);
        EXPECT_TRUE(reporter->sending);
        EXPECT_FALSE(SendEnabled());
        reporter->RunPass();
        EXPECT_EQ(At(480, 100), kBlue);
        EXPECT_EQ(At(400, 300), kDarkBlue);
        RunUntilHandled(c.step);
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(SendEnabled(), c.sendEnabled);
        EXPECT_EQ(server->Accepted(), c.requests);
        if (c.requests > 0) {
            const std::string request = server->Requests()[0];
            const std::string target = "GET http://reports.test:" + std::to_string(server->Port()) +
                                       "/cgi-bin/errorreport.cgi?";
            ASSERT_EQ(request.substr(0, target.size()), target);
            const std::string query = request.substr(target.size(), request.find(" HTTP/1.0") - target.size());
            EXPECT_EQ(query.substr(0, 16), "%22Tumblewick%20") << "the name and the blank of the request text";
            // Decodes the query back to the whole request text. An unescaped "#" would end the
            // query of a URL, so everything after the "#" in the kernel version would be lost.
            EXPECT_EQ(DecodedQuery(query), "\"Tumblewick <ERRORREPORT>" + std::string(kReport) + "</ERRORREPORT>\"")
                << query;
            EXPECT_NE(request.find("\r\nUser-Agent:QuorvaneBugTracker\r\n\r\n"), std::string::npos);
        }
        server.reset();
        TearDown();
    }
}

TEST_F(ReportWindowTest, ARetryLeavesTheOutcomeToTheNextSend)
{
    const LoopbackServer::Answer retry{{"<RESULT>retry</RESULT>"}}, silent{{}, 0, true};
    LoopbackServer server({retry, silent});
    UseServer(server.Port());
    reporter->OnCommand(CrashReporter::SendButtonId, 0);
    // Waits for the second connection instead of for handled, which stays false because the second
    // request gets no answer.
    LoopbackServer::RunOnVirtualClock([&] { reporter->RunPass(); }, [&] { return server.Accepted() >= 2; },
                                      [&] { system->GetClock().Advance(1); });
    reporter->RunPass();
    EXPECT_EQ(server.Accepted(), 2);
    EXPECT_FALSE(reporter->handled);
    EXPECT_TRUE(reporter->webClient->IsBusy());
    EXPECT_EQ(Status(), kContacting + "Retrying...");
}

// A server that answers "retry" every time is asked again later each time (1, 2, 4, 8 and 16
// seconds on), five times, and then the window says that the report could not be sent.
TEST_F(ReportWindowTest, AServerThatAlwaysSaysRetryIsAskedAgainLaterAndThenNoMore)
{
    // One answer is enough for all the requests, as the server goes on giving it.
    LoopbackServer server({{{"<RESULT>retry</RESULT>"}}});
    UseServer(server.Port());
    const uint32_t start = system->GetTickCount();
    reporter->OnCommand(CrashReporter::SendButtonId, 0);
    RunUntilHandled(10);
    EXPECT_TRUE(reporter->handled);
    EXPECT_EQ(server.Accepted(), 1 + CrashReporter::MaxRetries);
    // 1 + 2 + 4 + 8 + 16 seconds make 31, which takes about 3,100 passes at 10 virtual ms each.
    EXPECT_GE(system->GetTickCount() - start, 31000u) << "the waits between the requests, in virtual ms";
    EXPECT_EQ(Status(), kNoResult);
    EXPECT_TRUE(SendEnabled());
}

TEST_F(HeadlessTest, AWindowNobodySeesWaitsOnlyWhileAScriptIsLeftToAnswerIt)
{
    // The Close button, in window pixels.
    const std::string close = "click 372 400";
    struct Case {
        const char* label;
        std::string script;  // "" for none
        bool closed;         // by the script
        uint32_t endsAt;     // the clock when the loop ends, at least
    };
    // endsAt is the time of the last scripted step. In the third row "+400" counts from the step
    // before, so 100 + 400 gives 500, and the loop may not give up earlier although the script
    // never closes the window.
    const Case cases[] = {
        {"no script", "", false, 0},
        {"a script that closes the window", "300 " + close + "\n", true, 300},
        {"a script that ends with the window open", "100 move 10 10\n+400 move 20 20\n", false, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        if (!c.script.empty()) {
            std::vector<platform::ScriptStep> steps;
            std::string error;
            ASSERT_TRUE(platform::ParseScript(c.script, 0, steps, error)) << error;
            system->Script().SetSteps(std::move(steps));
        }
        // A local reporter instead of the window fixture: ShowReportWindow opens the window
        // itself, runs its loop and returns when that ends.
        CrashReporter reporter;
        reporter.appName = "Tumblewick";
        // A loop that waited for ever ends the test program instead of blocking the run.
        alarm(60);
        testing::internal::CaptureStderr();
        reporter.ShowReportWindow(String("PRODUCT: Tumblewick\r\n"));
        const std::string err = testing::internal::GetCapturedStderr();
        alarm(0);
        EXPECT_EQ(reporter.windowClosed, c.closed);
        EXPECT_EQ(reporter.window, nullptr);
        EXPECT_GE(system->GetTickCount(), c.endsAt);
        // The report must appear on standard error exactly when the window ended without being
        // closed, so the search result is compared with the opposite of closed.
        EXPECT_EQ(err.find("PRODUCT: Tumblewick") != std::string::npos, !c.closed) << err;
        if (!c.closed) {
            EXPECT_NE(err.find("nobody can see or answer the report window"), std::string::npos) << err;
        }
    }
}
