#pragma once

// A virtual X server (Xvfb) of a test's own, on a display number the server picks; gone with
// the object. `name` stays empty where Xvfb is not installed or did not start.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace tw_test {

class VirtualDisplay {
public:
    VirtualDisplay()
    {
        if (std::system("command -v Xvfb > /dev/null 2>&1") != 0)
            return;
        int numberPipe[2];
        if (pipe(numberPipe) != 0)
            return;
        server = fork();
        if (server == 0) {
            close(numberPipe[0]);
            const std::string fd = std::to_string(numberPipe[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(numberPipe[1]);
        // The server writes its display number once it takes connections.
        std::string number;
        char c = 0;
        while (server > 0 && read(numberPipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(numberPipe[0]);
        if (!number.empty())
            name = ":" + number;
    }
    ~VirtualDisplay()
    {
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    std::string name;

private:
    pid_t server = -1;
};

}  // namespace tw_test
