#pragma once

#include "game/fx/Particle.h"

// A star in the virtual screen: position x and y are screen units.
class ScreenStarParticle : public Particle {
public:
    explicit ScreenStarParticle(const GlobalResources* resources);

    void Draw(Graphics* graphics) override;
};
