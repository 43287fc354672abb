#pragma once

#include <algorithm>
#include <cstring>

#include "engine/gadget/Rect.h"
#include "platform/render/recording/RecordingRenderSystem.h"

// The screen rectangle (x, y, width, height) a recorded quad covers, in pixels.
inline Rect QuadBounds(const platform::RecordedCall& call)
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t at = 0; at + 8 <= call.vertices.size(); at += call.stride) {
        float xy[2];
        std::memcpy(xy, call.vertices.data() + at, sizeof xy);
        x0 = std::min(x0, xy[0]);
        y0 = std::min(y0, xy[1]);
        x1 = std::max(x1, xy[0]);
        y1 = std::max(y1, xy[1]);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}
