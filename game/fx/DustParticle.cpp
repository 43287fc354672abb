#include "game/fx/DustParticle.h"

#include "engine/core/Color.h"
#include "shell/app/GlobalResources.h"

namespace {

constexpr float kPuffFadeFactor = 1.5f;

} // namespace

DustParticle::DustParticle(const GlobalResources* resources) : Particle(resources)
{
    fade *= kPuffFadeFactor;
}

void DustParticle::Draw(Graphics* graphics)
{
    DrawBillboard(graphics, resources ? resources->dustSprite : nullptr, Color(1.0f, 1.0f, 1.0f, 1.0f));
}
