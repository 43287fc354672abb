/*
 * Starts a program with posix_spawn and follows it until it ends, reading its threads' CPU time
 * from /proc. Running and Wait can both collect the exit status; whichever sees the end first
 * stores it and sets ended_, after which the process id is no longer used. The destructor kills
 * and collects a child that is still going.
 */
#include "bench/startup/ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace {

// Variables given replace those of the same name.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // The name keeps its '=', so "PATH=" does not match "PATHS=1".
        const std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& wanted : extra)
            replaced = replaced || wanted.compare(0, name.size(), name) == 0;
        if (!replaced)
            merged.push_back(text);
    }
    // An entry such as "HOME=" removes the inherited variable without adding a new one. Entries
    // must not be empty, since back() is called on each.
    for (const std::string& wanted : extra)
        if (wanted.back() != '=')
            merged.push_back(wanted);
    return merged;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    // The pointers lead into the strings themselves, so texts must outlive them unchanged; the
    // closing null marks the end for posix_spawn.
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment, const std::string& folder)
{
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = MergedEnvironment(environment);
    std::vector<char*> argvPointers = Pointers(argv), envpPointers = Pointers(envp);
    // The folder is entered for the child alone: the benchmark's own stays as it is.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::error_code error;
    // The child inherits the folder current at the spawn, so a relative program path is also
    // resolved from there. If it cannot be entered, pid_ stays -1 and Started() is false.
    std::filesystem::current_path(folder, error);
    if (error)
        return;
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argvPointers.data(), envpPointers.data()) == 0)
        pid_ = pid;
    std::filesystem::current_path(previous, error);
}

ChildProcess::~ChildProcess()
{
    if (Started() && !ended_) {
        Kill();
        Wait();
    }
}

bool ChildProcess::Running()
{
    if (!Started() || ended_)
        return false;
    int status = 0;
    // With WNOHANG this returns 0 while the child runs. Once it returns the id, the child has been
    // collected and cannot be waited for again, so the status is kept for Wait.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return !ended_;
}

double ChildProcess::CpuMs() const
{
    if (!Started() || ended_)
        return 0.0;
    // Each thread's run time in nanoseconds is the first figure of its schedstat.
    double ns = 0.0;
    // With an error code given, a missing task directory yields no entries instead of an
    // exception.
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        double runNs = 0.0;
        if (stat >> runNs)
            ns += runNs;
    }
    return ns / 1e6;
}

int ChildProcess::Wait()
{
    if (!Started())
        return -1;
    if (!ended_) {
        int status = 0;
        if (waitpid(pid_, &status, 0) == pid_)
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ended_ = true;
    }
    return status_;
}

void ChildProcess::Kill()
{
    // Only sends the signal; Wait must still collect the child, and then returns -1 if the signal
    // ended it.
    if (Started() && !ended_)
        kill(pid_, SIGKILL);
}
