/*
 * Chooses how the desktop's pointer is reached and carries it out. With XCB built in and a window
 * on X11, a second connection to the same display is opened; otherwise, or when that connection
 * fails, SDL's global calls are used. The XCB version has at most one question outstanding, marked
 * by asked_, and unsent_ marks a move that still waits for a flush.
 */
#include "platform/system/sdl/DisplayPointer.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>

#if defined(TW_HAVE_XCB) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <xcb/xcb.h>
#define TW_XCB_POINTER 1
#endif

namespace platform {

namespace {

class SdlPointer : public DisplayPointer {
 public:
  void Read(int& x, int& y) override { SDL_GetGlobalMouseState(&x, &y); }
  void Move(int, int, int x, int y) override { SDL_WarpMouseGlobal(x, y); }
};

#ifdef TW_XCB_POINTER
class XcbPointer : public DisplayPointer {
 public:
  XcbPointer(xcb_connection_t* connection, xcb_window_t root) : connection_(connection), root_(root) {}
  ~XcbPointer() override {
    if (asked_) xcb_discard_reply(connection_, question_.sequence);
    xcb_disconnect(connection_);
  }

  void Ask() override {
    // The reply to an older question is given up, so that it does not pile up in the connection
    // and the next Read gets the newer position.
    if (asked_) xcb_discard_reply(connection_, question_.sequence);
    question_ = xcb_query_pointer(connection_, root_);
    // The flush also carries any waiting move, which was queued before the question, so the answer
    // already includes it.
    xcb_flush(connection_);
    asked_ = true;
    unsent_ = false;
  }

  void Read(int& x, int& y) override {
    // Without an earlier Ask this costs a full round trip; otherwise only the rest of the wait.
    if (!asked_) Ask();
    asked_ = false;
    xcb_generic_error_t* error = nullptr;
    xcb_query_pointer_reply_t* answer = xcb_query_pointer_reply(connection_, question_, &error);
    if (answer && answer->same_screen) {
      x = answer->root_x;
      y = answer->root_y;
    } else {
      sdl_.Read(x, y);  // on another screen, or the display is gone
    }
    // Reply and error are allocated by XCB and owned here; either may be null, which free accepts.
    std::free(answer);
    std::free(error);
    // A failed move has nobody to hear of it.
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_)) std::free(event);
  }

  void Move(int fromX, int fromY, int x, int y) override {
    // With no destination window the offsets count from the pointer's present place. A move from
    // (100, 100) to (110, 95) sends (10, -5); if the hand has meanwhile reached (103, 100), the
    // pointer ends at (113, 95).
    xcb_warp_pointer(connection_, XCB_NONE, XCB_NONE, 0, 0, 0, 0, int16_t(x - fromX), int16_t(y - fromY));
    unsent_ = true;
  }

  void Send() override {
    if (unsent_) xcb_flush(connection_);
    unsent_ = false;
  }

 private:
  xcb_connection_t* connection_;
  xcb_window_t root_;
  xcb_query_pointer_cookie_t question_{};
  bool asked_ = false;
  bool unsent_ = false;
  SdlPointer sdl_;
};
#endif

}  // namespace

std::unique_ptr<DisplayPointer> DisplayPointer::OnX11Display([[maybe_unused]] const char* name) {
#ifdef TW_XCB_POINTER
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(name, &screen);
  // xcb_connect returns an object even on failure, and it must still be disconnected.
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return nullptr;
  }
  xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // The display name picks the screen: ":0.1" gives 1, so one step is taken. rem reaches zero if
  // there is no such screen.
  for (int i = 0; i < screen && roots.rem; ++i) xcb_screen_next(&roots);
  if (!roots.rem) {
    xcb_disconnect(connection);
    return nullptr;
  }
  return std::make_unique<XcbPointer>(connection, roots.data->root);
#else
  return nullptr;
#endif
}

std::unique_ptr<DisplayPointer> DisplayPointer::For([[maybe_unused]] SDL_Window* window) {
#ifdef TW_XCB_POINTER
  SDL_SysWMinfo info;
  // SDL checks this version before filling the structure, so it must be set first.
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
    if (auto pointer = OnX11Display(DisplayString(info.info.x11.display))) return pointer;
  }
#endif
  return std::make_unique<SdlPointer>();
}

}  // namespace platform
