#pragma once

#include <cstdint>

// Four float channels, normally 0..1; packed to 0xAARRGGBB for the device.
class Color {
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 255.0f; // not 1.0: the default packs to an alpha byte of 0x01

    Color() = default;
    Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    virtual ~Color() = default;

    Color(const Color&) = default;
    Color& operator=(const Color&) = default;

    uint32_t ToARGB() const;

    // One channel: the low 8 bits of channel x 255 truncated toward zero. Values outside the
    // 32-bit range (and NaN) give 0, as the hardware's out-of-range conversion would.
    static uint32_t PackChannel(float channel);
};
