// The web client against a server on the loopback address, on the virtual clock: replies,
// silence, refusals, unknown hosts and the request it sends.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/diag/WebClient.h"
#include "platform/net/scripted/ScriptedNet.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestPlatform.h"

namespace {

// Both go to Get. The time-out is measured on the virtual clock, so a test that runs into it need
// not wait five real seconds.
constexpr int kTimeout = 5000;
constexpr int kLimit = 65535;

// Records the state at each OnStatus call, so a test can check the order of the changes as well as
// the state a request ends in.
class CountingClient : public WebClient {
public:
    void OnStatus() override { states.push_back(state); }
    std::vector<int> states;
};

class WebClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testPlatform.Install();
        system = testPlatform.headless;
        // InstallNet takes ownership, so the raw pointer has to be taken before the move. Tests
        // use it to script lookups, and it must not be used once TearDown has installed null.
        auto scripted = std::make_unique<platform::ScriptedNet>();
        net = scripted.get();
        // Only the name lookup is scripted here. The name leads to the loopback address, so the
        // client's connections reach the LoopbackServer whose port is in the URL.
        net->AddHost("reports.test", platform::NetAddress{0x7f000001});
        platform::InstallNet(std::move(scripted));
    }
    void TearDown() override { platform::InstallNet(nullptr); }

    // The query is appended as it stands, so it has to bring its own question mark.
    std::string Url(int port, const char* query = "?a") const
    {
        return "http://reports.test:" + std::to_string(port) + "/cgi-bin/errorreport.cgi" + query;
    }

    // Polls until the request ends, the virtual clock moving step ms a pass while the servers
    // are quiet (real time lets them work); the virtual time it took.
    uint32_t Finish(WebClient& client, uint32_t step = 1)
    {
        // The difference is unsigned, so it stays right even if the tick count wraps round to zero
        // during the request.
        const uint32_t start = system->GetTickCount();
        LoopbackServer::RunOnVirtualClock([&] { client.Poll(); }, [&] { return !client.IsBusy(); },
                                          [&] { system->GetClock().Advance(step); });
        return system->GetTickCount() - start;
    }

    tw_test::TestPlatform testPlatform;
    platform::HeadlessSystem* system = nullptr;
    platform::ScriptedNet* net = nullptr;
};

}  // namespace

TEST_F(WebClientTest, TheRequestIsOneGetWithTheUrlTheAgentAndAnEmptyLine)
{
    LoopbackServer server({{{"HTTP/1.0 200 OK\r\n\r\n<RESULT>OK</RESULT>"}}});
    CountingClient client;
    client.SetUserAgent("QuorvaneBugTracker");
    // The query holds a space, a line break, a DEL byte and a byte above 0x7f. Sent raw, the line
    // break would end the request line early and turn the rest into a header line of its own.
    client.Get(Url(server.Port(), "?\"Tumblewick <R>\r\nHost: evil\x7f\xe9\"").c_str(), kTimeout, kLimit);
    Finish(client);
    EXPECT_EQ(client.state, WebClient::Done);
    EXPECT_STREQ(client.text.Text(), "HTTP/1.0 200 OK\r\n\r\n<RESULT>OK</RESULT>");
    // The request line carries the whole URL, not just the path. Quotes, angle brackets and the
    // colon stay as they are, while the space, CR, LF, 0x7f and 0xe9 become percent codes.
    const std::string expected = "GET " + Url(server.Port(), "?\"Tumblewick%20<R>%0D%0AHost:%20evil%7F%E9\"") +
                                 " HTTP/1.0\r\nUser-Agent:QuorvaneBugTracker\r\n\r\n";
    EXPECT_EQ(client.request.Text(), expected);
    // The server must have seen exactly one request, byte for byte the one the client says it
    // sent.
    EXPECT_EQ(server.Requests(), std::vector<std::string>{expected});
    EXPECT_EQ(client.states, (std::vector<int>{WebClient::Busy, WebClient::Done}));
    EXPECT_EQ(net->LookedUp(), std::vector<std::string>{"reports.test"});
}

TEST_F(WebClientTest, TheReplyIsReadUntilTheServerClosesOrTheLimitIsReached)
{
    struct Case {
        const char* name;
        LoopbackServer::Answer answer;
        int limit;
        std::string text;
    };
    const std::string longReply(300, 'z');
    // A reply over the limit is cut, not refused: of 300 characters the first 100 are kept and the
    // request still ends in Done. A server that closes without sending a byte also gives Done,
    // with an empty text.
    const Case cases[] = {
        {"in pieces", {{"HTTP/1.0 200 OK\r\n\r\n", "<RESULT>", "OK</RESULT>"}, 30, false}, kLimit,
         "HTTP/1.0 200 OK\r\n\r\n<RESULT>OK</RESULT>"},
        {"over the limit", {{longReply}, 0, false}, 100, std::string(100, 'z')},
        {"empty", {{}, 0, false}, kLimit, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server({c.answer});
        WebClient client;
        client.Get(Url(server.Port()).c_str(), kTimeout, c.limit);
        Finish(client);
        EXPECT_EQ(client.state, WebClient::Done);
        EXPECT_EQ(std::string(client.text.Text()), c.text);
    }
}

// A server that answers and keeps the connection open: the reply is complete once it holds the
// whole element the client waits for, in however many pieces it came, or at the limit; a client
// that waits for no element, or a reply whose element never ends, runs into the time-out.
TEST_F(WebClientTest, AReplyHoldingTheWholeResultIsCompleteWhileTheServerKeepsTheConnection)
{
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        const char* element;
        int limit;
        int state;
        std::string text;
    };
    const std::string head = "HTTP/1.0 200 OK\r\n\r\n";
    // An element counts only when its closing tag has come and it is not inside another one still
    // open. A finished NOTE before RESULT is passed over, but a RESULT within an unclosed HTML is
    // not enough. After a time-out the text is "Time-out", and the part of the reply that did
    // arrive is gone.
    const Case cases[] = {
        {"at once", {head + "<RESULT>OK</RESULT>"}, "RESULT", kLimit, WebClient::Done, head + "<RESULT>OK</RESULT>"},
        {"split inside its tags", {head + "<RES", "ULT>O", "K</RESU", "LT>\r\n"}, "RESULT", kLimit, WebClient::Done,
         head + "<RESULT>OK</RESULT>\r\n"},
        {"after another element", {"<NOTE>hi</NOTE>", "<RESULT>retry</RESULT>"}, "RESULT", kLimit, WebClient::Done,
         "<NOTE>hi</NOTE><RESULT>retry</RESULT>"},
        {"at the limit", {std::string(300, 'z')}, "RESULT", 100, WebClient::Done, std::string(100, 'z')},
        {"never closed", {head + "<RESULT>OK"}, "RESULT", kLimit, WebClient::TimeOut, "Time-out"},
        {"nested", {"<HTML><RESULT>OK</RESULT>"}, "RESULT", kLimit, WebClient::TimeOut, "Time-out"},
        {"waiting for none", {head + "<RESULT>OK</RESULT>"}, "", kLimit, WebClient::TimeOut, "Time-out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server({{c.pieces, 20, false, true}});
        WebClient client;
        // The element is set before Get, so it is known before the first byte of the reply can
        // arrive.
        client.CompleteOnElement(c.element);
        client.Get(Url(server.Port()).c_str(), kTimeout, c.limit);
        const uint32_t took = Finish(client, 2);
        EXPECT_EQ(client.state, c.state);
        // Done must come in under 2500 of the 5000 ms, which shows that the reply itself ended the
        // request and not the time-out.
        if (c.state == WebClient::Done) {
            EXPECT_LT(took, uint32_t(kTimeout) / 2);
        }
        EXPECT_EQ(std::string(client.text.Text()), c.text);
    }
}

TEST_F(WebClientTest, AServerThatNeverAnswersEndsInTimeOutAfterTheTimeOut)
{
    LoopbackServer server({{{}, 0, true}});
    CountingClient client;
    client.Get(Url(server.Port()).c_str(), kTimeout, kLimit);
    // The clock moves 10 ms a pass, so the end can be noticed a little late. The bounds below
    // allow two such steps, 5000 to 5020.
    const uint32_t took = Finish(client, 10);
    EXPECT_EQ(client.state, WebClient::TimeOut);
    EXPECT_STREQ(client.text.Text(), "Time-out");
    EXPECT_GE(took, uint32_t(kTimeout));
    EXPECT_LE(took, uint32_t(kTimeout + 20));
    // The connection was accepted, so the time went on waiting for a reply and not on connecting.
    EXPECT_EQ(server.Accepted(), 1);
    EXPECT_EQ(client.states, (std::vector<int>{WebClient::Busy, WebClient::TimeOut}));
}

TEST_F(WebClientTest, FailuresEndTheRequestAtOnceWithTheirText)
{
    net->RefuseLookups(false);
    struct Case {
        const char* name;
        std::string url;
        bool refuseLookups;
        const char* text;
    };
    // A port above 65535 gives the same text as an unknown host. A URL without its scheme is
    // turned down with a text of its own.
    const Case cases[] = {
        {"refused", Url(LoopbackServer::ClosedPort()), false, "Could not connect to server"},
        {"unknown host", "http://nowhere.test/cgi-bin/errorreport.cgi", false, "Host was not found"},
        {"bad port", "http://reports.test:99999/x", false, "Host was not found"},
        {"no scheme", "reports.test/cgi-bin/errorreport.cgi", false, "Invalid URL (no http://)"},
        {"lookup cannot start", "http://reports.test/x", true, "Could not start host lookup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, so that a refusal does not carry over to the next one.
        net->RefuseLookups(c.refuseLookups);
        CountingClient client;
        client.Get(c.url.c_str(), kTimeout, kLimit);
        const uint32_t took = Finish(client);
        EXPECT_EQ(client.state, WebClient::Error);
        EXPECT_STREQ(client.text.Text(), c.text);
        EXPECT_LT(took, 100u) << "no time-out follows";
        // Only the last state is compared, which leaves open what was reported before the failure.
        EXPECT_EQ(client.states.back(), WebClient::Error);
    }
}

TEST_F(WebClientTest, ANewRequestCancelsTheOneInFlight)
{
    LoopbackServer silent({{{}, 0, true}});
    LoopbackServer answering({{{"<RESULT>OK</RESULT>"}}});
    WebClient client;
    client.Get(Url(silent.Port()).c_str(), kTimeout, kLimit);
    // These passes sleep in real time and leave the virtual clock alone. The connection gets time
    // to form while the time-out cannot come any nearer.
    for (int i = 0; i < 50; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Without a request still in flight, the second Get would have nothing to cancel and the test
    // would prove nothing.
    ASSERT_TRUE(client.IsBusy());
    client.Get(Url(answering.Port()).c_str(), kTimeout, kLimit);
    Finish(client);
    EXPECT_EQ(client.state, WebClient::Done);
    EXPECT_STREQ(client.text.Text(), "<RESULT>OK</RESULT>");
}

TEST(WebClientEncoding, EveryByteThatCannotStandInARequestLineIsPercentEncoded)
{
    struct Case {
        const char* url;
        const char* encoded;
    };
    // The percent sign is left alone, so a URL that already holds percent codes is not encoded
    // twice. Control bytes, the space and bytes from 0x7f up are replaced.
    const Case cases[] = {
        {"http://h/p?a b", "http://h/p?a%20b"},
        {"http://h/p?\r\n\t", "http://h/p?%0D%0A%09"},
        {"http://h/p?\x7f\x80\xff", "http://h/p?%7F%80%FF"},
        {"http://h/p?<A>&\"%~!", "http://h/p?<A>&\"%~!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebClient::EncodeForRequestLine(c.url), c.encoded);
}

// Stricter than the encoding of a whole URL: here even &, =, ?, / and % are replaced, so a text
// put into a query cannot end its value or start another. For example < is byte 0x3C and becomes
// %3C, with capital hex digits.
TEST(WebClientEncoding, AQueryTextKeepsOnlyUnreservedBytes)
{
    EXPECT_EQ(WebClient::EncodeQueryText("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(WebClient::EncodeQueryText("\"Tumblewick <OS>#1 SMP 100%</OS>&x=y+z?/\""),
              "%22Tumblewick%20%3COS%3E%231%20SMP%20100%25%3C%2FOS%3E%26x%3Dy%2Bz%3F%2F%22");
    EXPECT_EQ(WebClient::EncodeQueryText("\r\n\x7f\xe9"), "%0D%0A%7F%E9");
}
