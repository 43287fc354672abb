#pragma once

#include "platform/system/ScreenFit.h"

struct SDL_Window;

namespace platform {

// Where a framed window may lie on a display: the desktop less its panels, as the window
// manager tells it, and the frame the window manager draws around a window.
struct DesktopArea {
  FitRect usable;
  FrameExtents frame;
};

// The area of the window's display (the first display without a window). The frame is the
// window's own while it has one; a window in full screen has none, and then it is the one it had
// last, or, before it had one, the one the window manager says a new window gets. No frame where
// nothing tells it (no window manager).
DesktopArea DesktopAreaOf(SDL_Window* window);

}  // namespace platform
