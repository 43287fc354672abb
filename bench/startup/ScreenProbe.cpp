/*
 * Opens its own XCB connection at construction and keeps it, with the chosen screen's root window,
 * until destruction; each pixel read is a blocking round trip to the server for a one-by-one image
 * of that root.
 */
#include "bench/startup/ScreenProbe.h"

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

struct ScreenProbe::Connection {
    xcb_connection_t* xcb = nullptr;
    xcb_window_t root = 0;
};

ScreenProbe::ScreenProbe() : connection_(std::make_unique<Connection>())
{
    int screenNumber = 0;
    xcb_connection_t* xcb = xcb_connect(nullptr, &screenNumber);
    // On failure xcb_connect still returns an object, which must be released with xcb_disconnect.
    if (!xcb || xcb_connection_has_error(xcb)) {
        if (xcb)
            xcb_disconnect(xcb);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(xcb));
    // For display :0.1 screenNumber is 1, so one step reaches the second screen; rem at zero means
    // the list ran out.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(xcb);
        return;
    }
    connection_->xcb = xcb;
    connection_->root = screens.data->root;
    width_ = screens.data->width_in_pixels;
    height_ = screens.data->height_in_pixels;
}

ScreenProbe::~ScreenProbe()
{
    if (connection_->xcb)
        xcb_disconnect(connection_->xcb);
}

bool ScreenProbe::Ready() const { return connection_->xcb != nullptr; }

uint32_t ScreenProbe::Pixel(int x, int y)
{
    if (!Ready())
        return 0;
    xcb_get_image_cookie_t cookie = xcb_get_image(connection_->xcb, XCB_IMAGE_FORMAT_Z_PIXMAP, connection_->root,
                                                  int16_t(x), int16_t(y), 1, 1, ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection_->xcb, cookie, nullptr);
    if (!reply)
        return 0;
    uint32_t pixel = 0;
    const int length = xcb_get_image_data_length(reply);
    std::memcpy(&pixel, xcb_get_image_data(reply), size_t(length < 4 ? length : 4));
    std::free(reply);
    // Drops the top byte, so padding or alpha cannot upset comparisons: 0xff336699 becomes
    // 0x336699.
    return pixel & 0xffffffu;
}
