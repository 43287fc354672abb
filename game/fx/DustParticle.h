#pragma once

#include "engine/core/Color.h"
#include "game/fx/Particle.h"

// A puff drawn with the dust picture in its colour (white for dust); it fades half as fast
// again as a star.
class DustParticle : public Particle {
public:
    explicit DustParticle(const GlobalResources* resources);

    void Draw(Graphics* graphics) override;

protected:
    // For puffs of another colour.
    DustParticle(const GlobalResources* resources, const Color& color);

private:
    Color color;
};
