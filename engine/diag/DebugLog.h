#pragma once

#include <string>

// Diagnostic lines for an outside viewer (tools/debugview). The viewer is a datagram socket
// at the path TUMBLEWICK_DEBUG_SOCKET names; it is looked for once, at construction, and
// without it the channel stays silent for the whole run. Each line travels as one datagram
// holding the text and its terminator; an empty datagram marks a new session.
class DebugLog {
public:
    static constexpr int LineSize = 2048;
    static constexpr const char* BeginSessionLine = "*** BEGIN SESSION ***";
    static constexpr const char* EndSessionLine = "*** END SESSION NORMALLY ***";

    // Looks for the viewer at the path the environment names.
    DebugLog();
    // Looks for the viewer at socketPath (empty: none).
    explicit DebugLog(const std::string& socketPath);
    virtual ~DebugLog();
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

    // printf-style; the line is cut to LineSize - 1 characters. Safe to call from the
    // crash handler: it allocates nothing.
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    bool HasViewer() const { return socket >= 0; }
    void SetEnabled(bool on) { enabled = on; }

    // The program's one instance; the global-object sequence constructs it early.
    static DebugLog& Global();

private:
    void Connect(const std::string& socketPath);
    void Send(const char* data, int size);

    int socket = -1;
    bool enabled = true;
};
