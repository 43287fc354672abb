#pragma once

#include "game/fx/Particle.h"

// A puff of dust; it fades half as fast again as a star.
class DustParticle : public Particle {
public:
    explicit DustParticle(const GlobalResources* resources);

    void Draw(Graphics* graphics) override;
};
