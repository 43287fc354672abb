#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// SDL's subsystem starts are not safe side by side. One slow start (the sound device, which
// waits for the sound server or tries every driver in turn) may run on a thread of its own while
// the main thread does other work; every other start waits for it first.
void StartSdlSubsystemInBackground(std::function<void()> start);
void WaitForSdlBackgroundStart();

// SDL_InitSubSystem once the background start is done; true when the subsystems started.
bool StartSdlSubsystem(std::uint32_t flags);

}  // namespace platform
