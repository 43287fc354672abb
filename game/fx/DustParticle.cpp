#include "game/fx/DustParticle.h"

namespace {

constexpr float kPuffFadeFactor = 1.5f;

} // namespace

DustParticle::DustParticle(GameApp* app) : Particle(app)
{
    fade *= kPuffFadeFactor;
}
