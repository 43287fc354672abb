/*
 * Runs one HTTP GET as a state machine that advances when its owner calls Poll. Get builds the
 * request and starts the host lookup; Poll then goes through lookup, connect, send and receive,
 * and enters the next phase in the same call when a step is done. Complete and Fail end a request
 * in the same order: Cleanup, then state and text, then OnStatus. phase is the internal step,
 * while state is what the owner sees.
 */
#include "engine/diag/WebClient.h"

#include <cstring>

#include "engine/core/XmlElement.h"
#include "engine/core/XmlReader.h"
#include "platform/net/Net.h"
#include "platform/system/System.h"

namespace {

constexpr const char* Scheme = "http://";
constexpr const char* DefaultUserAgent = "Dizivivadadu";

uint32_t Now() { return platform::CurrentSystem().GetTickCount(); }

// The signed difference stays right when the 32-bit tick count wraps: with due 0xFFFFFFFB and now
// 5 it is 10, so the time has come. This holds while the two times lie less than 2^31 ms, about 24
// days, apart.
bool Due(uint32_t now, uint32_t due) { return static_cast<int32_t>(now - due) >= 0; }

// "host" or "host:port"; a port that is not a number from 1 to 65535 leaves the whole text
// as the host, so its lookup fails.
void SplitHost(const std::string& text, std::string& host, int& port)
{
    host = text;
    port = WebClient::DefaultPort;
    const size_t colon = text.rfind(':');
    // The colon and five digits make six characters, so a longer tail cannot be a port. The limit
    // also keeps value at 99999 or less, far from overflow.
    if (colon == std::string::npos || colon + 1 == text.size() || text.size() - colon > 6)
        return;
    int value = 0;
    for (size_t i = colon + 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return;
        value = value * 10 + (text[i] - '0');
    }
    if (value < 1 || value > 65535)
        return;
    host = text.substr(0, colon);
    port = value;
}


// Every byte of text for which keep is false as "%XX".
std::string PercentEncode(const char* text, bool (*keep)(unsigned char))
{
    std::string encoded;
    for (const char* p = text; p && *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (keep(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            // The high four bits give the first digit and the low four the second: a blank, 0x20,
            // becomes "%20".
            encoded += "0123456789ABCDEF"[c >> 4];
            encoded += "0123456789ABCDEF"[c & 15];
        }
    }
    return encoded;
}

} // namespace

WebClient::WebClient() : userAgent(DefaultUserAgent) {}

WebClient::~WebClient() { Cleanup(); }

void WebClient::SetUserAgent(const char* agent) { userAgent.Assign(agent); }

void WebClient::CompleteOnElement(const char* name) { completeElement = name ? name : ""; }

std::string WebClient::EncodeForRequestLine(const char* url)
{
    // The percent sign itself passes unchanged, so a URL that already holds "%20" is not encoded a
    // second time.
    return PercentEncode(url, [](unsigned char c) { return c > ' ' && c <= '~'; });
}

std::string WebClient::EncodeQueryText(const char* text)
{
    return PercentEncode(text, [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_' || c == '~';
    });
}

// With phase at None and both timer flags off, Poll has nothing to act on until the next Get.
// reply is left alone, because Complete copies it afterwards.
void WebClient::Cleanup()
{
    lookup.reset();
    connection.reset();
    phase = Phase::None;
    timeoutSet = false;
    receiveSet = false;
}

void WebClient::Fail(int newState, const char* message)
{
    // Everything is torn down and set before OnStatus runs, so a handler may start a new Get from
    // there without having it cancelled on return.
    Cleanup();
    state = newState;
    text.Assign(message);
    OnStatus();
}

void WebClient::Get(const char* url, int timeout, int limit)
{
    Cleanup();
    const std::string whole = url ? url : "";
    const size_t scheme = whole.find(Scheme);
    if (scheme == std::string::npos) {
        Fail(Error, "Invalid URL (no http://)");
        return;
    }
    const size_t hostStart = scheme + std::strlen(Scheme);
    const size_t slash = whole.find('/', hostStart);
    std::string host;
    SplitHost(whole.substr(hostStart, slash == std::string::npos ? std::string::npos : slash - hostStart), host, port);

    request.Assign("GET ");
    // The whole URL goes into the request line, scheme and host included. It is encoded first so
    // that no blank or line break in it can end the line early.
    request.Append(EncodeForRequestLine(whole.c_str()).c_str());
    request.Append(" HTTP/1.0\r\nUser-Agent:");
    request.Append(userAgent);
    request.Append("\r\n\r\n");

    state = Busy;
    OnStatus();
    lookup = platform::CurrentNet().StartLookup(host);
    if (!lookup) {
        Fail(Error, "Could not start host lookup");
        return;
    }
    phase = Phase::Lookup;
    timeoutSet = true;
    // A timeout of zero or less is due at the next Poll, yet that Poll still tries the phases it
    // can reach before it gives up.
    timeoutDue = Now() + static_cast<uint32_t>(timeout > 0 ? timeout : 0);
    replyLimit = limit > 0 ? limit : 0;
}

void WebClient::Connect(uint32_t address)
{
    connection = platform::NetConnection::Open(platform::NetAddress{address}, port);
    if (!connection) {
        Fail(Error, "Could not connect to server");
        return;
    }
    phase = Phase::Connect;
}

void WebClient::Complete()
{
    Cleanup();
    state = Done;
    text.Assign(reply.c_str(), static_cast<int>(reply.size()));
    OnStatus();
}

bool WebClient::HoldsCompleteElement() const
{
    if (completeElement.empty())
        return false;
    const std::unique_ptr<XmlElement> element = XmlReader::FindElement(reply.c_str(), completeElement.c_str());
    // An element that has begun but not ended does not count, so the client goes on receiving
    // until a later piece closes it.
    return element && element->closed;
}

void WebClient::ReceivePoll(uint32_t now)
{
    char buffer[4096];
    // Asking for no more than the room left keeps reply within the limit: with a limit of 5000 and
    // 4096 bytes in hand, the next call asks for 904. Reaching the limit completes the request, so
    // the subtraction does not go below zero.
    const size_t room = static_cast<size_t>(replyLimit) - reply.size();
    const long got = connection->Receive(buffer, room < sizeof buffer ? room : sizeof buffer);
    if (got == platform::NetConnection::kNothingYet) {
        receiveDue = now + ReceivePollMs;
        return;
    }
    if (got == platform::NetConnection::kError) {
        Fail(Error, "Could not receive server response");
        return;
    }
    reply.append(buffer, static_cast<size_t>(got));
    // The reply is complete when the server closes (HTTP/1.0), the limit is reached or the
    // element the caller waits for has come whole, however many pieces it took.
    if (got == 0 || reply.size() >= static_cast<size_t>(replyLimit) || HoldsCompleteElement()) {
        Complete();
        return;
    }
    // Data has just come and more may be close behind, so the next look is after 1 ms and not
    // after 250.
    receiveDue = now + FirstReceivePollMs;
}

void WebClient::Poll()
{
    if (state != Busy)
        return;
    const uint32_t now = Now();
    if (phase == Phase::Lookup) {
        platform::NetAddress address;
        switch (lookup->Poll(address)) {
        case platform::HostLookup::State::Pending:
            break;
        case platform::HostLookup::State::NotFound:
            Fail(Error, "Host was not found");
            return;
        case platform::HostLookup::State::Found:
            lookup.reset();
            // If this fails, phase does not reach Connect and the steps below are passed over.
            Connect(address.ipv4);
            break;
        }
    }
    if (phase == Phase::Connect) {
        switch (connection->PollConnect()) {
        case platform::NetConnection::Progress::Pending:
            break;
        case platform::NetConnection::Progress::Failed:
            Fail(Error, "Could not connect to server");
            return;
        case platform::NetConnection::Progress::Done:
            phase = Phase::Send;
            // The same counter is handed to each Send call of this request, so it is zeroed once
            // here and not on a later pass.
            sent = 0;
            break;
        }
    }
    if (phase == Phase::Send) {
        switch (connection->Send(request.Text(), static_cast<size_t>(request.Length()), sent)) {
        case platform::NetConnection::Progress::Pending:
            break;
        case platform::NetConnection::Progress::Failed:
            Fail(Error, "Could not send URL request");
            return;
        case platform::NetConnection::Progress::Done:
            phase = Phase::Receive;
            reply.clear();
            text.Clear();
            receiveSet = true;
            receiveDue = now + FirstReceivePollMs;
            break;
        }
    }
    if (phase == Phase::Receive && receiveSet && Due(now, receiveDue)) {
        ReceivePoll(now);
        if (state != Busy)
            return;
    }
    // Tested last, so a reply that completes in this pass wins over a time-out that falls due in
    // it.
    if (timeoutSet && Due(now, timeoutDue))
        Fail(TimeOut, "Time-out");
}
