#include "platform/system/SystemBase.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

SystemBase::SystemBase(bool virtualClock) : clock_(virtualClock) {}

void SystemBase::LoadScriptFromEnvironment() {
  const char* path = std::getenv("TUMBLEWICK_SCRIPT");
  if (!path || !*path) return;
  std::string error;
  if (!script_.Load(path, clock_.Now(), error)) {
    std::fprintf(stderr, "tumblewick: script %s: %s\n", path, error.c_str());
    std::exit(2);
  }
  Log(std::string("script ") + path);
}

bool SystemBase::PeekMessage(Message& out) {
  if (script_.Active()) script_.RunDue(*this, clock_.Now());
  FireTimers();
  if (queue_.empty()) PumpNative();
  if (queue_.empty()) return false;
  out = queue_.front();
  queue_.pop_front();
  return true;
}

void SystemBase::SetVirtualScreen(int width, int height) {
  virtualWidth_ = width;
  virtualHeight_ = height;
}

void SystemBase::VirtualToClient(int& x, int& y) const {
  if (virtualWidth_ <= 0 || virtualHeight_ <= 0 || clientWidth_ <= 0 || clientHeight_ <= 0) return;
  x = int(int64_t(x) * clientWidth_ / virtualWidth_);
  y = int(int64_t(y) * clientHeight_ / virtualHeight_);
}

void SystemBase::WaitForMessage(uint32_t ms) {
  if (!queue_.empty()) return;
  const uint32_t now = clock_.Now();
  uint32_t wait = ms;
  auto until = [&](uint32_t due) {
    const int32_t left = static_cast<int32_t>(due - now);
    wait = std::min(wait, left > 0 ? static_cast<uint32_t>(left) : 0u);
  };
  uint32_t step = 0;
  if (script_.NextTime(step)) until(step);
  for (const Timer& timer : timers_) until(timer.due);
  if (wait == 0) {
    clock_.Yield();
  } else if (clock_.IsVirtual()) {
    clock_.Advance(wait);
  } else {
    WaitNative(wait);
  }
}

void SystemBase::PostMessage(const Message& message) { queue_.push_back(message); }

void SystemBase::SetTimer(int timerId, uint32_t intervalMs) {
  KillTimer(timerId);
  timers_.push_back({timerId, intervalMs, clock_.Now() + intervalMs});
}

void SystemBase::KillTimer(int timerId) {
  std::erase_if(timers_, [timerId](const Timer& t) { return t.id == timerId; });
}

void SystemBase::FireTimers() {
  const uint32_t now = clock_.Now();
  for (Timer& timer : timers_) {
    if (static_cast<int32_t>(now - timer.due) < 0) continue;
    // One message however late it is, as a repeating timer does.
    timer.due = now + timer.interval;
    Message message;
    message.kind = MessageKind::Timer;
    message.timerId = timer.id;
    queue_.push_back(message);
  }
}

void EchoMessageBox(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

namespace {

constexpr const char* kLinkHandler = "xdg-open";

// The handler from an absolute folder of PATH only: an empty entry (an empty PATH, a leading,
// trailing or doubled colon) or a relative one names the current folder, which may be any
// download or unpacked archive. Empty when there is none.
std::string FindLinkHandler() {
  std::string folders;
  if (const char* path = std::getenv("PATH")) {
    folders = path;
  } else {
    // No PATH at all: the system's default search path, as the exec functions take it.
    const size_t size = confstr(_CS_PATH, nullptr, 0);
    folders.resize(size);
    if (size > 0) confstr(_CS_PATH, folders.data(), size);
    folders.resize(std::strlen(folders.c_str()));
  }
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    start = end + 1;
    if (folder.empty() || folder[0] != '/') continue;
    const std::string candidate = folder + "/" + kLinkHandler;
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

}  // namespace

bool LaunchLinkHandler(const std::string& checkedTarget) {
  // A file goes by its absolute path, so that it can never read as an option.
  std::string target = checkedTarget;
  if (target.compare(0, 4, "http") != 0 && target.compare(0, 4, "HTTP") != 0) {
    char resolved[PATH_MAX];
    if (!realpath(checkedTarget.c_str(), resolved)) return false;
    target = resolved;
  }
  const std::string handler = FindLinkHandler();
  if (handler.empty()) return false;
  // The grandchild runs the handler so that nothing is left to reap; a close-on-exec pipe
  // tells whether the handler could be started at all.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (child == 0) {
    close(fds[0]);
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      const int devnull = open("/dev/null", O_RDWR);
      if (devnull >= 0) {
        dup2(devnull, 0);
        dup2(devnull, 1);
      }
      char* const argv[] = {const_cast<char*>(kLinkHandler), const_cast<char*>(target.c_str()), nullptr};
      execv(handler.c_str(), argv);
      const int error = errno;
      ssize_t written = write(fds[1], &error, sizeof error);
      (void)written;
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  close(fds[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t got;
  while ((got = read(fds[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  close(fds[0]);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

}  // namespace platform
