#pragma once
// Beyond the Direct3D 8 device, for benchmarks: what a frame's draws hand to the driver. While
// counting is on, each Present keeps the counts of the frame it shows, from the draws after
// counting was turned on.

#include <cstdint>

namespace platform {

class RenderDevice;

struct DrawCounts {
    uint64_t draws = 0;        // draw calls handed to the driver (gathered screen quads are one)
    uint64_t primitives = 0;   // triangles, lines or points in them
    uint64_t vertices = 0;     // vertices they take in (an indexed draw's: its index count)
    // Device states given a value other than the one they had: what makes the driver check
    // its state again before the next draw.
    uint64_t materials = 0;    // material colours
    uint64_t textures = 0;     // the bound texture
    uint64_t transforms = 0;   // world, view or projection matrices
    uint64_t states = 0;       // render and texture-stage states
};

// Turns counting on or off; false when the device cannot count (turning off always succeeds).
bool CountDraws(RenderDevice& device, bool on);
// The counts of the last frame presented while counting was on; false when there are none.
bool LastDrawCounts(const RenderDevice& device, DrawCounts& out);

}  // namespace platform
