#pragma once

#include "engine/core/Color.h"
#include "game/fx/Particle.h"

// A flame of a burning ball, drawn in its own colour.
class BurnParticle : public Particle {
public:
    BurnParticle(const GlobalResources* resources, const Color& color);

    void Draw(Graphics* graphics) override;

    Color color;
};
