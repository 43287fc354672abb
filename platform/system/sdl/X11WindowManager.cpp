#include "platform/system/sdl/X11WindowManager.h"

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef TW_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace platform {

#ifdef TW_HAVE_XCB
namespace {

constexpr char kCheckProperty[] = "_NET_SUPPORTING_WM_CHECK";

// The window the property on `window` names; none when it has no such property.
xcb_window_t NamedWindow(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
  xcb_window_t named = XCB_NONE;
  if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= int(sizeof named))
    std::memcpy(&named, xcb_get_property_value(reply), sizeof named);
  std::free(reply);
  return named;
}

// The atom of a name; none when the display has none of that name and onlyIfExists is set.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name, bool onlyIfExists) {
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, onlyIfExists, uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t found = atom ? atom->atom : XCB_NONE;
  std::free(atom);
  return found;
}

bool NoWindowManagerOn(xcb_connection_t* connection, xcb_window_t root) {
  const xcb_atom_t property = Atom(connection, kCheckProperty, true);
  if (property == XCB_NONE) return true;
  const xcb_window_t check = NamedWindow(connection, root, property);
  // A window manager that has ended leaves the property naming a window that is gone.
  return check == XCB_NONE || NamedWindow(connection, check, property) != check;
}

// The frame extents a window carries (left, right, top, bottom); false while it has none.
bool ReadFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, FrameExtents& frame) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 4), nullptr);
  uint32_t sides[4] = {};
  const bool read = reply && reply->format == 32 && xcb_get_property_value_length(reply) >= int(sizeof sides);
  if (read) std::memcpy(sides, xcb_get_property_value(reply), sizeof sides);
  std::free(reply);
  if (read) frame = FrameExtents{int(sides[0]), int(sides[1]), int(sides[2]), int(sides[3])};
  return read;
}

// Waits for the property to be set on the window, until the deadline.
bool WaitForProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                     std::chrono::steady_clock::time_point deadline) {
  pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      const bool set = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                       reinterpret_cast<xcb_property_notify_event_t*>(event)->window == window &&
                       reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == property;
      std::free(event);
      if (set) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || xcb_connection_has_error(connection)) return false;
    poll(&socket, 1, int(left.count()) + 1);
  }
}

// A connection to DISPLAY and its screen's root window; the connection is closed when it goes.
class Display {
 public:
  Display() : connection_(xcb_connect(nullptr, &screen_)) {
    if (xcb_connection_has_error(connection_)) return;
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screen_ && roots.rem; ++i) xcb_screen_next(&roots);
    if (roots.rem) root_ = roots.data->root;
  }
  ~Display() { xcb_disconnect(connection_); }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  bool Open() const { return root_ != XCB_NONE; }
  xcb_connection_t* Connection() const { return connection_; }
  xcb_window_t Root() const { return root_; }

 private:
  int screen_ = 0;
  xcb_connection_t* connection_;
  xcb_window_t root_ = XCB_NONE;
};

}  // namespace
#endif

bool X11DisplayHasNoWindowManager() {
#ifdef TW_HAVE_XCB
  const Display display;
  return display.Open() && NoWindowManagerOn(display.Connection(), display.Root());
#else
  return false;
#endif
}

bool X11FrameOfANewWindow(FrameExtents& frame) {
#ifdef TW_HAVE_XCB
  const Display display;
  if (!display.Open() || NoWindowManagerOn(display.Connection(), display.Root())) return false;
  xcb_connection_t* connection = display.Connection();
  const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS", false);
  const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS", false);
  if (request == XCB_NONE || extents == XCB_NONE) return false;
  // A window that is never shown: the window manager tells the frame it would give it.
  const xcb_window_t window = xcb_generate_id(connection);
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, display.Root(), 0, 0, 64, 64, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  // Of a fixed size, as the game's window is: a window manager draws no resize handles round it.
  uint32_t sizeHints[18] = {};
  sizeHints[0] = (1u << 4) | (1u << 5);  // a smallest and a largest size
  sizeHints[5] = sizeHints[7] = 64;
  sizeHints[6] = sizeHints[8] = 64;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                      18, sizeHints);
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = request;
  xcb_send_event(connection, 0, display.Root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  const bool answered = ReadFrameExtents(connection, window, extents, frame) ||
                        (WaitForProperty(connection, window, extents, deadline) &&
                         ReadFrameExtents(connection, window, extents, frame));
  xcb_destroy_window(connection, window);
  xcb_flush(connection);
  return answered;
#else
  (void)frame;
  return false;
#endif
}

}  // namespace platform
