#pragma once

#include "game/fx/Particle.h"

// A puff of black smoke; it fades half as fast again as a star.
class SmokeParticle : public Particle {
public:
    explicit SmokeParticle(const GlobalResources* resources);

    void Draw(Graphics* graphics) override;
};
