/*
 * Checks that the global objects are built before the game object and outlive it, whichever way
 * the process ends. A forked child builds both and exits, while the parent listens on a local
 * datagram socket for the child's debug lines. The order of those lines is the result.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/diag/DebugLog.h"
#include "tests/support/TestPlatform.h"

namespace {

// Stands for the game object: built after the global objects, it reports its birth and its
// end on the debug channel, which must still be there when it goes.
class LastApp : public App {
public:
    LastApp() { DebugLog::Global().Log("app built"); }
    ~LastApp() override { DebugLog::Global().Log("app destroyed"); }
};

std::vector<std::string> RunChildAndRead(bool exitFromInside)
{
    const std::string path = "/tmp/tw-globals-" + std::to_string(getpid()) + ".sock";
    // A socket file left at this path would make the bind fail.
    unlink(path.c_str());
    const int viewer = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    // Bound before the fork, so the child's lines wait in the socket until the parent reads them
    // after the child's end.
    EXPECT_EQ(bind(viewer, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const pid_t child = fork();
    if (child == 0) {
        setenv("TUMBLEWICK_DEBUG_SOCKET", path.c_str(), 1);
        tw_test::TestPlatform testPlatform({.interceptExit = false});
        GlobalObjects::Construct();
        // Static objects are destroyed in reverse order of construction, so an app built after the
        // global objects goes before them.
        static LastApp app;
        if (exitFromInside)
            platform::CurrentSystem().Exit(0);
        std::exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::vector<std::string> lines;
    timeval wait{0, 200000};
    setsockopt(viewer, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[DebugLog::LineSize];
    // Each datagram is one line with a closing byte, which is cut off. The loop ends when nothing
    // arrives for 200 ms.
    for (ssize_t n; (n = recv(viewer, buffer, sizeof buffer, 0)) >= 0;)
        lines.emplace_back(buffer, n > 0 ? static_cast<size_t>(n - 1) : 0);
    close(viewer);
    unlink(path.c_str());
    return lines;
}

}  // namespace

TEST(GlobalObjects, StartBeforeTheGameAndEndAfterIt)
{
    for (bool exitFromInside : {false, true}) {
        const auto lines = RunChildAndRead(exitFromInside);
        EXPECT_EQ(lines, (std::vector<std::string>{"", "*** BEGIN SESSION ***", "app built", "app destroyed",
                                                   "*** END SESSION NORMALLY ***"}))
            << exitFromInside;
    }
}
