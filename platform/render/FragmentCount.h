#pragma once
// Beyond the Direct3D 8 device, for benchmarks: how many fragments a frame draws. While counting
// is on, each Present counts them for the frame it shows, from the draws after counting was
// turned on.

#include <cstdint>

namespace platform {

class RenderDevice;

struct FragmentCounts {
    // Fragments that passed the depth and stencil tests: those a rasteriser that tests depth
    // before shading shades.
    uint64_t passed = 0;
    // Fragment-shader invocations as the driver counts them (0 where it does not): software
    // OpenGL counts every 4 x 4 pixel block a triangle touches, before the depth test.
    uint64_t invocations = 0;
};

// Turns counting on or off; false when the device cannot count (turning off always succeeds).
bool CountFragments(RenderDevice& device, bool on);
// The counts of the last frame presented while counting was on; false when there are none.
bool LastFragmentCounts(const RenderDevice& device, FragmentCounts& out);

}  // namespace platform
