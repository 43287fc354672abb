#pragma once

namespace platform {

// Whether the X11 display (DISPLAY) has no window manager running: none announces itself on the
// root window as window managers do (_NET_SUPPORTING_WM_CHECK naming a window of its own that
// carries the same property). False when the display cannot be asked.
bool X11DisplayHasNoWindowManager();

}  // namespace platform
