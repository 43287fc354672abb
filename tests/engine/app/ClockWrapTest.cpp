// Every test of the tick count, on a platform clock that starts just before the 32-bit count
// wraps to 0, and on one that starts past 2^31 (where a time kept from 0 is in the future for a
// signed difference): each goes on working.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/diag/CrashReporter.h"
#include "engine/diag/WebClient.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "platform/input/headless/HeadlessInputDevice.h"
#include "platform/net/scripted/ScriptedNet.h"
#include "platform/settings/memory/MemorySettings.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "tests/engine/app/LoopApp.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestPlatform.h"

namespace {

// Loop passes of app for ms virtual milliseconds; the number of passes.
int RunLoop(platform::HeadlessSystem& system, LoopApp& app, uint32_t ms)
{
    int passes = 0;
    const uint32_t end = system.GetTickCount() + ms;
    // The signed difference keeps working across the wrap. From 0xFFFFFFF0, 32 ms end at 0x10; now
    // minus end is 0xFFFFFFE0, or -32, so the loop runs on, where a plain "now < end" would stop
    // at once.
    while (static_cast<int32_t>(system.GetTickCount() - end) < 0) {
        EXPECT_TRUE(app.RunPass());
        ++passes;
    }
    return passes;
}

// Checks every time test of the main loop in one go: the draw turn, the update turn, the wait for
// the next turn and the frame rate count.
void DrawAndUpdateTurns(platform::HeadlessSystem& system)
{
    LoopApp app;
    app.updateRate = 88;
    // Switched on for the sake of the frameRateText check at the end.
    app.showFrameRate = true;
    app.BeginRun();
    // From the first start the count reaches 0 after 311 ms. These passes stop about 11 ms short
    // of that, so the 20 ms jump below carries the clock over the wrap with no pass in between.
    int passes = RunLoop(system, app, 300);
    // A pass that comes late, as on a busy machine, just as the count wraps (or anywhere past
    // the sign bit): more than a draw interval after the last draw turn.
    system.GetClock().Advance(20);
    // Counted from after the jump, so the updates that the jump made overdue belong to the second
    // stretch.
    const int drawsBefore = app.draws;
    const int updatesBefore = app.updates;
    passes += RunLoop(system, app, 2500);
    // Draws come when more than 13 - 5 ms have passed since the previous draw turn.
    EXPECT_NEAR(app.draws - drawsBefore, 2500 / 9, 3) << "draw test";
    // 2500 ms hold about 227 updates at 91 a second, and the 20 ms jump leaves about two more to
    // catch up.
    EXPECT_NEAR(app.updates - updatesBefore, 2500 * 91 / 1000 + 2, 3) << "update test";
    // Between due times the loop waits instead of spinning.
    EXPECT_LE(passes, 2 * (app.updates + app.draws)) << "time until the next turn is due";
    // Draw turns 9 ms apart give 1000 / 9 = 111 frames a second.
    EXPECT_NEAR(std::atoi(app.frameRateText), 1000 / 9, 3) << "once-a-second count";
}

// Script times are sums on the 32-bit count and may wrap. From the first start, the second mark is
// due at start + 500, which is 189 on the clock.
void ScriptSteps(platform::HeadlessSystem& system)
{
    std::vector<uint32_t> times;
    platform::RegisterScriptStep("mark", [&](platform::System& s, const platform::ScriptStep&, std::string&) {
        times.push_back(s.GetTickCount());
        return true;
    });
    const uint32_t start = system.GetTickCount();
    std::vector<platform::ScriptStep> steps;
    std::string error;
    // The steps fall at 100, 500 and 600 ms, so the key press and its release both fit into the
    // 1000 ms played below.
    ASSERT_TRUE(platform::ParseScript("100 mark\n+400 mark\n+100 key a\n", start, steps, error)) << error;
    system.Script().SetSteps(std::move(steps));
    platform::Message message;
    int keyUps = 0;
    for (int ms = 0; ms < 1000; ++ms) {
        // The queue is emptied before each 1 ms step of the clock, so a step that runs on time
        // notes exactly its due millisecond.
        while (system.PeekMessage(message))
            keyUps += message.kind == platform::MessageKind::KeyUp;
        system.GetClock().Advance(1);
    }
    EXPECT_EQ(times, (std::vector<uint32_t>{start + 100, start + 500}));
    EXPECT_EQ(keyUps, 1) << "the press's release";
}

void TimersAndWaits(platform::HeadlessSystem& system)
{
    // A timer that repeats every 250 ms fires four times in 1000 ms, the last time exactly at the
    // end.
    system.SetTimer(7, 250);
    int fired = 0;
    const uint32_t end = system.GetTickCount() + 1000;
    while (static_cast<int32_t>(system.GetTickCount() - end) < 0) {
        // The wait may last far longer than the timer's interval. If it overlooked the timer it
        // would sleep through several firings, and both checks below would fail.
        system.WaitForMessage(1000);
        platform::Message message;
        while (system.PeekMessage(message))
            fired += message.kind == platform::MessageKind::Timer;
    }
    EXPECT_EQ(fired, 4);
    EXPECT_EQ(system.GetTickCount(), end) << "each wait ends at the timer's due time";
}

// No app update runs here, so a new press stays held back until the longest wait is over; the two
// checks sit 1 ms either side of that limit.
void KeyboardLongestWait(platform::HeadlessSystem& system)
{
    App app;
    auto device = std::make_unique<platform::HeadlessInputDevice>();
    // The input system takes over the device. This plain pointer keeps access to its keys and is
    // good only as long as input lives.
    platform::HeadlessInputDevice* script = device.get();
    InputSystem input(&app, std::move(device));
    constexpr int kKeyB = 48;
    script->SetKey(kKeyB, true);
    input.Update(true);
    system.GetClock().Advance(Keyboard::LongestWaitMs - 1);
    input.Update(true);
    EXPECT_FALSE(input.keyboard->IsKeyDown(kKeyB));
    system.GetClock().Advance(1);
    input.Update(true);
    EXPECT_TRUE(input.keyboard->IsKeyDown(kKeyB)) << "a press waits only so long for the loop to catch up";
}

void WebClientTimeOut(platform::HeadlessSystem& system)
{
    // The host name resolves to the loopback interface, so the request goes to the server in this
    // process.
    auto net = std::make_unique<platform::ScriptedNet>();
    net->AddHost("reports.test", platform::NetAddress{0x7f000001});
    platform::InstallNet(std::move(net));
    {
        // The inner block ends the client and the server before the net they use is taken away.
        LoopbackServer server({{{}, 0, true}});
        WebClient client;
        const std::string url = "http://reports.test:" + std::to_string(server.Port()) + "/cgi-bin/errorreport.cgi?a";
        const uint32_t start = system.GetTickCount();
        client.Get(url.c_str(), 1000, 65535);
        // Each round polls the client and then moves the clock by 1 ms, so the 1000 ms limit is
        // reached in virtual time without really waiting that long.
        LoopbackServer::RunOnVirtualClock([&] { client.Poll(); }, [&] { return !client.IsBusy(); },
                                          [&] { system.GetClock().Advance(1); });
        EXPECT_EQ(client.state, WebClient::TimeOut);
        // The unsigned difference is the time passed even when the count wrapped in between.
        EXPECT_NEAR(double(system.GetTickCount() - start), 1000.0, 20.0);
    }
    platform::InstallNet(nullptr);
}

void CrashReporterRetry(platform::HeadlessSystem& system)
{
    auto net = std::make_unique<platform::ScriptedNet>();
    net->AddHost("reports.test", platform::NetAddress{0x7f000001});
    platform::InstallNet(std::move(net));
    {
        // The first reply asks for a retry and the second accepts the report, so a working retry
        // makes exactly two connections.
        LoopbackServer server({{{"<RESULT>retry</RESULT>"}}, {{"<RESULT>OK</RESULT>"}}});
        // The server's port is known only once it is listening, so the variable can't be set
        // earlier.
        setenv(CrashReporter::ServerVariable, ("reports.test:" + std::to_string(server.Port())).c_str(), 1);
        CrashReporter reporter;
        reporter.appName = "Tumblewick";
        reporter.report = "<PRODUCT>Tumblewick</PRODUCT>";
        ASSERT_TRUE(reporter.OpenReportWindow(XmlToText(reporter.report)));
        reporter.RunPass();
        const uint32_t start = system.GetTickCount();
        // Stands for a click on the send button; from here on, sending and retrying happen inside
        // RunPass.
        reporter.OnCommand(CrashReporter::SendButtonId, 0);
        LoopbackServer::RunOnVirtualClock([&] { reporter.RunPass(); }, [&] { return reporter.handled; },
                                          [&] { system.GetClock().Advance(10); });
        EXPECT_TRUE(reporter.handled) << "the retry was asked";
        EXPECT_EQ(server.Accepted(), 2);
        // A retry time misjudged at the wrap would lie far in the future and break this limit.
        EXPECT_LT(system.GetTickCount() - start, 5000u);
        unsetenv(CrashReporter::ServerVariable);
    }
    platform::InstallNet(nullptr);
}

// Pairs one check with the name that the trace shows when it fails.
struct TickUser {
    const char* name;
    void (*run)(platform::HeadlessSystem&);
};

const TickUser kTickUsers[] = {
    {"the main loop's draw and update tests", DrawAndUpdateTurns},
    {"the script runner", ScriptSteps},
    {"the system's timers and waits", TimersAndWaits},
    {"the keyboard's longest wait", KeyboardLongestWait},
    {"the web client's time-out", WebClientTimeOut},
    {"the crash reporter's retry", CrashReporterRetry},
};

// 300 ms before the count wraps (where the main loop's pass comes late), and past its sign bit.
const uint32_t kStarts[] = {0xFFFFFFFFu - 310, 0x80000000u + 500};

}  // namespace

// Runs every check from both start times, each on a new platform, so no timer, message or app
// carries over from one run to the next.
TEST(ClockWrap, EveryTestOfTheTickCountHoldsAcrossTheWrap)
{
    for (const TickUser& user : kTickUsers) {
        for (const uint32_t start : kStarts) {
            SCOPED_TRACE(std::string(user.name) + ", from " + std::to_string(start));
            tw_test::TestPlatform testPlatform;
            testPlatform.Install();
            // The clock is set before the check builds its objects, so the times they take at
            // birth already lie near the wrap or past the sign bit.
            testPlatform.headless->GetClock().Set(start);
            user.run(*testPlatform.headless);
        }
    }
}
