#pragma once

#include <cstdint>

#include "engine/core/Vector.h"

// One tick of a recorded ball: what the ghost ball needs to look like it.
struct GhostFrame {
    Vector position;
    float facing[2] = {0.0f, 0.0f};
    float runPhase = 0.0f;
    int8_t gravityMode = 0;
    float tiltX = 0.0f;
    float tiltZ = 0.0f;
    float radius = 0.0f;
};
