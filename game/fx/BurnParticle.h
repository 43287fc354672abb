#pragma once

#include "engine/core/Color.h"
#include "game/fx/Particle.h"

// A flame of a burning ball, drawn in its own colour.
class BurnParticle : public Particle {
public:
    BurnParticle(GameApp* app, const Color& color);

    Color color;
};
