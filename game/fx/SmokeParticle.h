#pragma once

#include "game/fx/DustParticle.h"

// A puff of black smoke: dust in black.
class SmokeParticle : public DustParticle {
public:
    explicit SmokeParticle(const GlobalResources* resources);
};
