#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/String.h"

namespace platform {
class HostLookup;
class NetConnection;
}

// Sends one HTTP/1.0 GET request and collects the reply without ever making its caller wait:
// the host lookup runs off the caller's thread, the connection never blocks, and the owner's
// loop calls Poll on every pass, which handles whatever is due (the lookup's answer, the
// receive poll, the time-out). Only one request is in flight; a new Get cancels the old.
class WebClient {
public:
    enum State { Idle = 0, Done = 1, Busy = 2, Error = 3, TimeOut = 4 };
    static constexpr int DefaultPort = 80;
    // The receive poll runs 1 ms after the request is sent, then every 250 ms while nothing comes.
    static constexpr uint32_t FirstReceivePollMs = 1;
    static constexpr uint32_t ReceivePollMs = 250;

    WebClient();
    virtual ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Called at every change of state.
    virtual void OnStatus() {}

    void SetUserAgent(const char* agent);
    // From the next request on, a reply is complete as soon as it holds a whole top-level
    // element of this name (as XmlReader reads it), even while the server keeps the
    // connection open. Empty: only the server's close or the limit completes it.
    void CompleteOnElement(const char* name);
    // Starts a request for url ("http://host[:port]/path?query"), given up after timeout
    // milliseconds. The reply is complete when the server closes the connection, when it
    // reaches replyLimit bytes (a longer one is cut to it) or when it holds the element above.
    void Get(const char* url, int timeout, int replyLimit);
    // Cancels the lookup, closes the connection and stops the timers; the state stays.
    void Cleanup();
    // Handles whatever is due; never waits.
    void Poll();
    bool IsBusy() const { return state == Busy; }

    // The request line's form of a URL: every byte that cannot stand in a request line
    // (control characters, the blank, bytes above 126) as "%XX".
    static std::string EncodeForRequestLine(const char* url);
    // A text as a URL's query carries it: every byte but the unreserved letters, digits and
    // "-._~" as "%XX", so no URL parser can take any of it for a delimiter.
    static std::string EncodeQueryText(const char* text);

    int state = Idle;
    String text;       // the reply once done, else the error text
    String request;    // the request text
    String userAgent;

private:
    enum class Phase { None, Lookup, Connect, Send, Receive };
    void Fail(int newState, const char* message);
    void Complete();
    void Connect(uint32_t address);
    void ReceivePoll(uint32_t now);
    bool HoldsCompleteElement() const;

    Phase phase = Phase::None;
    std::unique_ptr<platform::HostLookup> lookup;
    std::unique_ptr<platform::NetConnection> connection;
    int port = DefaultPort;
    int replyLimit = 0;
    size_t sent = 0;
    std::string reply;
    std::string completeElement;
    bool timeoutSet = false;
    uint32_t timeoutDue = 0;
    bool receiveSet = false;
    uint32_t receiveDue = 0;
};
