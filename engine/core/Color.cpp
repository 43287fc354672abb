#include "engine/core/Color.h"

#include <cmath>

uint32_t Color::PackChannel(float channel)
{
    float scaled = channel * 255.0f;
    // 2^31 is exactly representable; anything at or beyond it (or NaN) would be undefined as int.
    if (!(scaled >= -2147483648.0f && scaled < 2147483648.0f)) {
        return 0;
    }
    int32_t whole = static_cast<int32_t>(scaled);
    return static_cast<uint32_t>(whole) & 0xFFu;
}

uint32_t Color::ToARGB() const
{
    return (PackChannel(a) << 24) | (PackChannel(r) << 16) | (PackChannel(g) << 8) | PackChannel(b);
}
