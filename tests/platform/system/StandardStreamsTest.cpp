// A program started with one of its standard streams closed gets /dev/null there, so the next
// file it opens takes a number of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/StandardStreams.h"

namespace {

bool IsDevNull(int fd)
{
    struct stat opened, null;
    return fstat(fd, &opened) == 0 && stat("/dev/null", &null) == 0 && opened.st_rdev == null.st_rdev &&
           S_ISCHR(opened.st_mode);
}

// In a child process with fd closed: 0 when fd is /dev/null afterwards and a file opened then
// gets a number above the standard streams.
int ChildWithClosed(int fd)
{
    const pid_t child = fork();
    if (child == 0) {
        close(fd);
        platform::OpenClosedStandardStreams();
        const int file = open("/proc/self/cmdline", O_RDONLY);
        _exit(!IsDevNull(fd) ? 1 : file <= 2 ? 2 : 0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(StandardStreams, EachClosedOneIsOpenedOnDevNull)
{
    for (int fd = 0; fd <= 2; ++fd)
        EXPECT_EQ(ChildWithClosed(fd), 0) << "descriptor " << fd << " closed";
    // Open ones are left as they are.
    struct stat before, after;
    ASSERT_EQ(fstat(2, &before), 0);
    platform::OpenClosedStandardStreams();
    ASSERT_EQ(fstat(2, &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}
