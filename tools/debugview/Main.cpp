// Developer tool: shows the game's debug-channel lines as they arrive.
//     tw-debugview [socket path]     (default: $TUMBLEWICK_DEBUG_SOCKET)
// Start it before the game; the game looks for it only when it starts.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

volatile std::sig_atomic_t stopping = 0;

void Stop(int)
{
    stopping = 1;
}

} // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : std::getenv("TUMBLEWICK_DEBUG_SOCKET");
    if (!path || !path[0]) {
        std::fprintf(stderr, "usage: tw-debugview <socket path> (or set TUMBLEWICK_DEBUG_SOCKET)\n");
        return 2;
    }
    sockaddr_un address{};
    if (std::strlen(path) >= sizeof address.sun_path) {
        std::fprintf(stderr, "tw-debugview: socket path too long: %s\n", path);
        return 2;
    }
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        std::perror("tw-debugview: socket");
        return 1;
    }
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path);
    // Only a socket left behind by an earlier viewer is replaced, never another kind of file.
    struct stat info;
    if (lstat(path, &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) {
            std::fprintf(stderr, "tw-debugview: %s exists and is not a socket\n", path);
            return 1;
        }
        unlink(path);
    }
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        std::perror("tw-debugview: bind");
        return 1;
    }
    struct sigaction action{};
    action.sa_handler = Stop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    char buffer[65536];
    while (!stopping) {
        ssize_t n = recv(fd, buffer, sizeof buffer - 1, 0);
        if (n < 0)
            continue;
        if (n == 0) {
            std::printf("----\n");
            continue;
        }
        buffer[n] = '\0';
        std::printf("%s\n", buffer);
    }
    close(fd);
    unlink(path);
    return 0;
}
