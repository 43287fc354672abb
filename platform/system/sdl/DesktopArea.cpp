#include "platform/system/sdl/DesktopArea.h"

#include <SDL.h>

#include <cstring>

#include "platform/system/sdl/X11WindowManager.h"

namespace platform {

namespace {

bool HasFrame(const FrameExtents& frame) { return frame.left || frame.right || frame.top || frame.bottom; }

// The frame of a framed window of this program, kept for the times it has none.
FrameExtents& LastFrame() {
  static FrameExtents frame;
  return frame;
}

FrameExtents FrameOf(SDL_Window* window) {
  FrameExtents frame;
  const bool framed = window && !(SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS));
  if (framed && SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
      HasFrame(frame))
    return LastFrame() = frame;
  // The window manager is asked once: one that does not answer would hold up every later ask.
  static bool asked = false;
  if (HasFrame(LastFrame()) || asked) return LastFrame();
  asked = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0 && X11FrameOfANewWindow(frame)) LastFrame() = frame;
  return LastFrame();
}

}  // namespace

DesktopArea DesktopAreaOf(SDL_Window* window) {
  DesktopArea area;
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) == 0)
    area.usable = FitRect{usable.x, usable.y, usable.w, usable.h};
  area.frame = FrameOf(window);
  return area;
}

}  // namespace platform
