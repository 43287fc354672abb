#include "engine/diag/DebugLog.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A viewer socket in a temporary folder; Receive gives one datagram's exact bytes.
class Viewer {
public:
    Viewer()
    {
        folder = tw_test::NewTemporaryFolder("debug");
        path = folder + "/viewer.sock";
    }
    ~Viewer()
    {
        if (fd >= 0)
            close(fd);
        unlink(path.c_str());
        rmdir(folder.c_str());
    }
    void Listen()
    {
        fd = socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    // False when nothing is waiting.
    bool Receive(std::string& datagram)
    {
        char buffer[8192];
        ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0)
            return false;
        datagram.assign(buffer, size_t(n));
        return true;
    }
    std::string folder;
    std::string path;
    int fd = -1;
};

std::string Line(const char* text)
{
    return std::string(text, std::strlen(text) + 1);  // with its terminator
}

TEST(DebugLog, SessionMarkersAndLinesWithTheirTerminator)
{
    Viewer viewer;
    viewer.Listen();
    std::string datagram;
    {
        DebugLog log(viewer.path);
        EXPECT_TRUE(log.HasViewer());
        ASSERT_TRUE(viewer.Receive(datagram));
        EXPECT_EQ(datagram, "");  // the session marker
        ASSERT_TRUE(viewer.Receive(datagram));
        EXPECT_EQ(datagram, Line("*** BEGIN SESSION ***"));

        log.Log("Texture %s failed (%d)", "wall.png", 7);
        ASSERT_TRUE(viewer.Receive(datagram));
        EXPECT_EQ(datagram, Line("Texture wall.png failed (7)"));

        const std::string huge(5000, 'x');
        log.Log("%s", huge.c_str());
        ASSERT_TRUE(viewer.Receive(datagram));
        EXPECT_EQ(datagram.size(), size_t(DebugLog::LineSize));  // 2047 characters and the terminator
        EXPECT_EQ(datagram.back(), '\0');

        log.SetEnabled(false);
        log.Log("hidden");
        EXPECT_FALSE(viewer.Receive(datagram));
        log.SetEnabled(true);
    }
    ASSERT_TRUE(viewer.Receive(datagram));
    EXPECT_EQ(datagram, Line("*** END SESSION NORMALLY ***"));
    EXPECT_FALSE(viewer.Receive(datagram));
}

TEST(DebugLog, AViewerStartedLaterReceivesNothing)
{
    Viewer viewer;
    std::string datagram;
    {
        DebugLog log(viewer.path);
        EXPECT_FALSE(log.HasViewer());
        viewer.Listen();
        log.Log("too late");
    }
    EXPECT_FALSE(viewer.Receive(datagram));  // not even the closing line
}

TEST(DebugLog, TheEnvironmentNamesTheViewer)
{
    Viewer viewer;
    viewer.Listen();
    setenv("TUMBLEWICK_DEBUG_SOCKET", viewer.path.c_str(), 1);
    {
        DebugLog log;
        EXPECT_TRUE(log.HasViewer());
    }
    unsetenv("TUMBLEWICK_DEBUG_SOCKET");
    DebugLog silent;
    EXPECT_FALSE(silent.HasViewer());
    silent.Log("nowhere");
    std::string datagram;
    int received = 0;
    while (viewer.Receive(datagram))
        ++received;
    EXPECT_EQ(received, 3);  // marker, begin and end lines of the first log only
}

// The viewer goes away in the middle of a session: each line after it returns at once, going
// nowhere, and the program lives on to its normal end, closing line and all.
TEST(DebugLog, AViewerThatGoesAwayDoesNotStopTheGame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(60);  // a line that waited for the lost viewer ends the program here
            auto viewer = std::make_unique<Viewer>();
            viewer->Listen();
            {
                DebugLog log(viewer->path);
                viewer.reset();
                for (int i = 0; i < 10; ++i)
                    log.Log("line %d", i);
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
