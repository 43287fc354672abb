// Lookups and non-blocking connections against a server on the loopback address.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/net/Net.h"
#include "platform/net/posix/PosixNet.h"
#include "platform/net/scripted/ScriptedNet.h"
#include "tests/support/LoopbackServer.h"

using platform::HostLookup;
using platform::NetAddress;
using platform::NetConnection;

namespace {

constexpr uint32_t kLoopback = 0x7f000001;

// Polls are bounded by real time, far past what an answer takes on a loaded machine.
bool Waited(std::chrono::steady_clock::time_point start)
{
    return std::chrono::steady_clock::now() - start > std::chrono::seconds(30);
}

// Polls until the lookup has an answer. On a timeout it returns Pending, so the caller's
// comparison fails and the test does not hang.
HostLookup::State Settle(HostLookup& lookup, NetAddress& address)
{
    HostLookup::State state = HostLookup::State::Pending;
    const auto start = std::chrono::steady_clock::now();
    while ((state = lookup.Poll(address)) == HostLookup::State::Pending && !Waited(start))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return state;
}

// The same loop for a connection, except that it pauses in the connection's own Wait and not in a
// plain sleep.
NetConnection::Progress Connected(NetConnection& connection)
{
    NetConnection::Progress progress = NetConnection::Progress::Pending;
    const auto start = std::chrono::steady_clock::now();
    while ((progress = connection.PollConnect()) == NetConnection::Progress::Pending && !Waited(start))
        connection.Wait(1);
    return progress;
}

}  // namespace

TEST(Net, ADottedAddressIsFoundWithoutAskingAnyone)
{
    platform::PosixNet net;
    auto lookup = net.StartLookup("127.0.0.1");
    ASSERT_NE(lookup, nullptr);
    NetAddress address;
    EXPECT_EQ(Settle(*lookup, address), HostLookup::State::Found);
    EXPECT_EQ(address.ipv4, kLoopback);
    auto empty = net.StartLookup("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(Settle(*empty, address), HostLookup::State::NotFound);
}

TEST(Net, TheScriptedBackendAnswersFromItsTable)
{
    platform::ScriptedNet net;
    net.AddHost("reports.test", NetAddress{kLoopback});
    // A delay of 2 means two Pending polls, with the answer on the third.
    net.SetLookupDelay(2);
    NetAddress address;
    auto known = net.StartLookup("reports.test");
    EXPECT_EQ(known->Poll(address), HostLookup::State::Pending);
    EXPECT_EQ(known->Poll(address), HostLookup::State::Pending);
    EXPECT_EQ(known->Poll(address), HostLookup::State::Found);
    EXPECT_EQ(address.ipv4, kLoopback);
    net.SetLookupDelay(0);
    EXPECT_EQ(net.StartLookup("elsewhere.test")->Poll(address), HostLookup::State::NotFound);
    net.RefuseLookups(true);
    // A refused lookup gives no object at all, unlike an unknown host, which gives one that ends
    // as NotFound.
    EXPECT_EQ(net.StartLookup("reports.test"), nullptr);
    // Names are logged in the order asked, the unknown and the refused one included.
    EXPECT_EQ(net.LookedUp(), (std::vector<std::string>{"reports.test", "elsewhere.test", "reports.test"}));
}

TEST(Net, AConnectionSendsReceivesAndSeesThePeerClose)
{
    LoopbackServer server({{{"HTTP/1.0 200 OK\r\n\r\n<RESULT>OK</RESULT>"}}});
    auto connection = NetConnection::Open(NetAddress{kLoopback}, server.Port());
    ASSERT_NE(connection, nullptr);
    // Open returns before the connection is made, so it has to be polled to Done before anything
    // is sent.
    ASSERT_EQ(Connected(*connection), NetConnection::Progress::Done);
    const std::string request = "GET / HTTP/1.0\r\n\r\n";
    size_t sent = 0;
    EXPECT_EQ(connection->Send(request.data(), request.size(), sent), NetConnection::Progress::Done);
    EXPECT_EQ(sent, request.size());
    std::string reply;
    // The reply is 38 bytes long, so it takes at least five reads.
    char buffer[8];  // small: the reply comes in several reads
    for (const auto start = std::chrono::steady_clock::now(); !Waited(start);) {
        // Zero means the peer has closed and ends the loop, a positive value is the number of
        // bytes read, and a negative one other than kError means nothing has arrived yet.
        const long n = connection->Receive(buffer, sizeof buffer);
        if (n == 0)
            break;
        ASSERT_NE(n, NetConnection::kError);
        if (n > 0)
            reply.append(buffer, size_t(n));
        else
            connection->Wait(1);
    }
    // If the loop ran out of time, the reply is short and the mismatch shows up here.
    EXPECT_EQ(reply, "HTTP/1.0 200 OK\r\n\r\n<RESULT>OK</RESULT>");
    EXPECT_EQ(server.Requests(), std::vector<std::string>{request});
}

TEST(Net, ARefusedConnectionFails)
{
    auto connection = NetConnection::Open(NetAddress{kLoopback}, LoopbackServer::ClosedPort());
    // Open still hands back a connection when nobody listens on the port; the refusal appears only
    // when it is polled.
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(Connected(*connection), NetConnection::Progress::Failed);
    size_t sent = 0;
    // The failure lasts: a send on the refused connection reports Failed, not Pending.
    EXPECT_EQ(connection->Send("x", 1, sent), NetConnection::Progress::Failed);
}
