#include "game/fx/SmokeParticle.h"

#include "engine/core/Color.h"
#include "shell/app/GlobalResources.h"

namespace {

constexpr float kPuffFadeFactor = 1.5f;

} // namespace

SmokeParticle::SmokeParticle(const GlobalResources* resources) : Particle(resources)
{
    fade *= kPuffFadeFactor;
}

void SmokeParticle::Draw(Graphics* graphics)
{
    DrawBillboard(graphics, resources ? resources->dustSprite : nullptr, Color(0.0f, 0.0f, 0.0f, 1.0f));
}
