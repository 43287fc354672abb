/*
 * Sends printf-style lines to a local viewer over a Unix datagram socket. The constructor connects
 * once and, if that worked, sends an empty datagram and the opening line. Log formats into a stack
 * buffer and passes it to Send, and the destructor sends the closing line before it closes. A
 * negative socket means no viewer, and callers of Send test for it first.
 */
#include "engine/diag/DebugLog.h"

#include "engine/core/TextFormatter.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* SocketVariable = "TUMBLEWICK_DEBUG_SOCKET";
// A viewer that stops reading must not stall the game: a line it cannot take in this time is dropped.
constexpr int SendTimeoutMilliseconds = 500;

std::string SocketPathFromEnvironment()
{
    const char* path = std::getenv(SocketVariable);
    return path ? path : "";
}

} // namespace

DebugLog::DebugLog() : DebugLog(SocketPathFromEnvironment()) {}

DebugLog::DebugLog(const std::string& socketPath)
{
    Connect(socketPath);
    if (socket >= 0) {
        Send("", 0);
        Send(BeginSessionLine, static_cast<int>(std::strlen(BeginSessionLine)) + 1);
    }
}

DebugLog::~DebugLog()
{
    if (socket >= 0) {
        Send(EndSessionLine, static_cast<int>(std::strlen(EndSessionLine)) + 1);
        close(socket);
        socket = -1;
    }
}

DebugLog& DebugLog::Global()
{
    static DebugLog instance;
    return instance;
}

void DebugLog::Connect(const std::string& socketPath)
{
    sockaddr_un address{};
    // A path that would not fit together with its terminator is refused, not cut, since a cut path
    // would name another socket.
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path)
        return;
    // The leading :: is needed because the member named socket hides the system call.
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return;
    }
    timeval timeout{};
    timeout.tv_sec = SendTimeoutMilliseconds / 1000;
    // tv_usec must stay below one million, hence the split: 500 ms gives 0 seconds and 500000
    // microseconds.
    timeout.tv_usec = (SendTimeoutMilliseconds % 1000) * 1000;
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    socket = fd;
}

void DebugLog::Send(const char* data, int size)
{
    for (;;) {
        ssize_t n = send(socket, data, static_cast<size_t>(size), MSG_NOSIGNAL);
        // Only an interrupted send is repeated; after any other failure, the time limit included,
        // the line is given up.
        if (n < 0 && errno == EINTR)
            continue;
        return;
    }
}

void DebugLog::Log(const char* format, ...)
{
    if (!enabled || socket < 0)
        return;
    char line[LineSize];
    va_list args;
    va_start(args, format);
    const int length = TextFormatter::FormatInto(line, LineSize, format, args);
    va_end(args);
    Send(line, length + 1);
}
