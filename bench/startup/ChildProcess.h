#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A program started in a process of its own with posix_spawn (nothing of the benchmark's own
// memory is copied on the way), in a folder of its choosing and with the benchmark's
// environment plus some variables.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::string& folder);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    bool Running();
    // CPU time of all its threads so far, in milliseconds (0 once it has ended).
    double CpuMs() const;
    // Waits for its end; its exit status, or -1 when it did not exit by itself.
    int Wait();
    void Kill();

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = -1;
};
