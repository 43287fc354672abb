#include "platform/system/sdl/X11WindowManager.h"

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

bool NoWindowManagerOn(xcb_connection_t* connection, xcb_window_t root) {
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, uint16_t(sizeof kCheckProperty - 1), kCheckProperty), nullptr);
  const xcb_atom_t property = atom ? atom->atom : XCB_NONE;
  std::free(atom);
  if (property == XCB_NONE) return true;
  const xcb_window_t check = NamedWindow(connection, root, property);
  // A window manager that has ended leaves the property naming a window that is gone.
  return check == XCB_NONE || NamedWindow(connection, check, property) != check;
}

}  // namespace
#endif

bool X11DisplayHasNoWindowManager() {
#ifdef TW_HAVE_XCB
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen);
  bool none = false;
  if (!xcb_connection_has_error(connection)) {
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen && roots.rem; ++i) xcb_screen_next(&roots);
    none = roots.rem && NoWindowManagerOn(connection, roots.data->root);
  }
  xcb_disconnect(connection);
  return none;
#else
  return false;
#endif
}

}  // namespace platform
