#include "game/fx/SmokeParticle.h"

namespace {

constexpr float kPuffFadeFactor = 1.5f;

} // namespace

SmokeParticle::SmokeParticle(GameApp* app) : Particle(app)
{
    fade *= kPuffFadeFactor;
}
