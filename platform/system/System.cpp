/*
 * Chooses the backend from the environment and owns the one current system, made at the first
 * CurrentSystem call unless InstallSystem supplied one. It also decides which targets count as
 * openable links or files.
 */
#include "platform/system/System.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <sys/stat.h>

#include "platform/backends/Backends.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "platform/system/sdl/SdlSystem.h"

namespace platform {

namespace {

// Deliberately never destroyed: the global objects use the system while the program ends,
// in whatever order their destructors run.
System* gCurrent = nullptr;

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  // The prefix must be lower case, since only text is lowered.
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

std::unique_ptr<System> CreateSystem() {
  const VideoBackend video = ChosenVideo();
  const bool virtualClock = ChosenClock() == ClockBackend::Virtual;
  if (video == VideoBackend::Headless) {
    auto system = std::make_unique<HeadlessSystem>(virtualClock);
    system->LoadScriptFromEnvironment();
    return system;
  }
  return CreateSdlSystem(video == VideoBackend::Offscreen, virtualClock);
}

System& CurrentSystem() {
  if (!gCurrent) gCurrent = CreateSystem().release();
  return *gCurrent;
}

void InstallSystem(std::unique_ptr<System> system) {
  // References obtained from CurrentSystem before this call dangle afterwards.
  delete gCurrent;
  gCurrent = system.release();
}

bool IsOpenableTarget(const std::string& target) {
  // Control characters are refused in links and file names alike.
  for (unsigned char c : target)
    if (c < 0x20 || c == 0x7f) return false;
  for (const char* scheme : {"http://", "https://"})
    if (StartsWithNoCase(target, scheme)) return target.size() > std::strlen(scheme);
  struct stat info;
  // stat follows symbolic links, so a link to a regular file passes and a folder does not.
  return !target.empty() && stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace platform
