#include "platform/system/sdl/SdlSubsystems.h"

#include <SDL.h>

#include <mutex>
#include <thread>

namespace platform {

namespace {

// Joined at exit too: a start still running then must not outlive SDL.
struct BackgroundStart {
  std::mutex mutex;
  std::thread thread;
  ~BackgroundStart() {
    if (thread.joinable()) thread.join();
  }
};

BackgroundStart& Background() {
  static BackgroundStart background;
  return background;
}

}  // namespace

void StartSdlSubsystemInBackground(std::function<void()> start) {
  WaitForSdlBackgroundStart();
  BackgroundStart& background = Background();
  std::lock_guard<std::mutex> guard(background.mutex);
  // SDL keeps a block of its own per thread that calls it, freed only when asked.
  background.thread = std::thread([start = std::move(start)] {
    start();
    SDL_TLSCleanup();
  });
}

void WaitForSdlBackgroundStart() {
  BackgroundStart& background = Background();
  std::lock_guard<std::mutex> guard(background.mutex);
  if (background.thread.joinable() && background.thread.get_id() != std::this_thread::get_id())
    background.thread.join();
}

bool StartSdlSubsystem(std::uint32_t flags) {
  WaitForSdlBackgroundStart();
  return SDL_InitSubSystem(flags) == 0;
}

}  // namespace platform
