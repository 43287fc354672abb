#pragma once

#include <cstdint>

// A pre-transformed 2D vertex: pixel position, depth, 1/w, packed ARGB colour, texture
// coordinate. 28 bytes, the layout platform::kScreenVertexFormat describes.
struct ScreenVertex {
    float x = 0.0f, y = 0.0f, z = 1.0f, rhw = 1.0f;
    uint32_t color = 0xffffffffu;
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(ScreenVertex) == 28, "ScreenVertex must stay 28 bytes");
