// The crash reporter's handling of the report server's reply, against a server on 127.0.0.1:
// replies of any bytes, whole or split (at each 0xFF byte of the input), slow, endless, silent,
// kept open or reset, on the virtual clock. Every send ends within its time-out with one of the
// status texts, whatever came, unless the server keeps asking for a retry; the reply kept is
// never longer than the limit.
//
// Input: a byte of flags (1 kept open, 2 reset, 4 silent, 8 endless), a byte whose low bits are
// the pause between pieces in milliseconds, then the reply.
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/diag/CrashReporter.h"
#include "engine/diag/WebClient.h"
#include "platform/net/scripted/ScriptedNet.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestPlatform.h"

namespace {

// Virtual milliseconds a pass of the report window's loop; passes well past the time-out.
constexpr uint32_t kPassMs = 10;
constexpr int kPasses = 3 * CrashReporter::SendTimeout / int(kPassMs);
const std::string kContacting = "Contacting Quorvane ...";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static auto& testPlatform = *new tw_test::TestPlatform;  // for the whole run, never taken down at exit
    testPlatform.Install({.interceptExit = false});
    platform::HeadlessSystem* system = testPlatform.headless;
    auto net = std::make_unique<platform::ScriptedNet>();
    net->AddHost("reports.test", platform::NetAddress{0x7f000001});
    platform::InstallNet(std::move(net));

    LoopbackServer::Answer answer;
    answer.keepOpen = data[0] & 1;
    answer.reset = data[0] & 2;
    answer.silent = data[0] & 4;
    answer.endless = data[0] & 8;
    answer.pauseMs = data[1] & 7;
    std::string piece;
    for (size_t i = 2; i <= size; ++i) {
        if (i == size || data[i] == 0xFF) {
            if (!piece.empty())
                answer.pieces.push_back(piece);
            piece.clear();
        } else {
            piece += char(data[i]);
        }
    }
    // A server that keeps asking for a retry is sent the report again and again.
    std::string reply(reinterpret_cast<const char*>(data) + 2, size - 2);
    for (char& c : reply)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const bool retries = reply.find("retry") != std::string::npos;

    auto server = std::make_unique<LoopbackServer>(std::vector<LoopbackServer::Answer>{answer});
    setenv(CrashReporter::ServerVariable, ("reports.test:" + std::to_string(server->Port())).c_str(), 1);
    {
        CrashReporter reporter;
        reporter.appName = "Tumblewick";
        reporter.report = "<PRODUCT>Tumblewick</PRODUCT>";
        if (!reporter.OpenReportWindow(XmlToText(reporter.report)))
            __builtin_trap();
        reporter.OnCommand(CrashReporter::SendButtonId, 0);
        for (int pass = 0; pass < kPasses && !reporter.handled; ++pass) {
            reporter.RunPass();
            system->GetClock().Advance(kPassMs);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        reporter.RunPass();
        if (!reporter.handled && !retries)
            __builtin_trap(); // every send ends within its time-out
        const std::string status = reporter.window->Control(CrashReporter::StatusBoxId)->text;
        if (status.compare(0, kContacting.size(), kContacting) != 0)
            __builtin_trap();
        if (reporter.webClient && reporter.webClient->state == WebClient::Done &&
            reporter.webClient->text.Length() > CrashReporter::ReplyLimit)
            __builtin_trap();
    }
    server.reset();
    platform::InstallNet(nullptr);
    return 0;
}
