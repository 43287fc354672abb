#pragma once

#include <memory>

#include "platform/system/System.h"

namespace platform {

// The SDL2 backend: a real window (on SDL's offscreen driver when asked), its events as
// messages, system cursors, SDL message boxes while a display exists.
std::unique_ptr<System> CreateSdlSystem(bool offscreen, bool virtualClock);

}  // namespace platform
