#pragma once

#include "platform/system/ScreenFit.h"

namespace platform {

// Whether the X11 display (DISPLAY) has no window manager running: none announces itself on the
// root window as window managers do (_NET_SUPPORTING_WM_CHECK naming a window of its own that
// carries the same property). False when the display cannot be asked.
bool X11DisplayHasNoWindowManager();

// The frame the window manager of the X11 display (DISPLAY) gives a new window, as it answers a
// request for it (waited for a tenth of a second at most). False without a window manager, or
// when it does not answer.
bool X11FrameOfANewWindow(FrameExtents& frame);

}  // namespace platform
