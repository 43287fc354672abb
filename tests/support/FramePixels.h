#pragma once
// Reading and keeping frames read back from the OpenGL device.

#include <cstddef>
#include <cstdint>
#include <string>

#include "content/writers/ImageWriter.h"
#include "platform/render/RenderDevice.h"

struct Rgb {
    int r, g, b;
};

inline Rgb PixelOf(const platform::FrameImage& frame, int x, int y)
{
    const uint32_t p = frame.pixels[size_t(y) * frame.width + size_t(x)];
    return {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
}

// The frame as an opaque PNG, for a look at it by eye.
inline bool SaveFramePng(const platform::FrameImage& frame, const std::string& path)
{
    content::Image image(int(frame.width), int(frame.height));
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        const uint32_t p = frame.pixels[i];
        uint8_t* o = &image.rgba[i * 4];
        o[0] = uint8_t(p >> 16), o[1] = uint8_t(p >> 8), o[2] = uint8_t(p), o[3] = 255;
    }
    return content::WritePng(path, image, false);
}
