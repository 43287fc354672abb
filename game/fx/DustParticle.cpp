/*
 * Draws a particle as the dust sprite and makes it fade faster than the base does.
 */
#include "game/fx/DustParticle.h"

#include "game/board/GlobalResources.h"

namespace {

constexpr float kPuffFadeFactor = 1.5f;

} // namespace

DustParticle::DustParticle(const GlobalResources* resources) : DustParticle(resources, Color(1.0f, 1.0f, 1.0f, 1.0f))
{
}

DustParticle::DustParticle(const GlobalResources* resources, const Color& color) : Particle(resources), color(color)
{
    // The base has already picked fade at random; 0.02, 0.03 or 0.04 becomes 0.03, 0.045 or 0.06.
    fade *= kPuffFadeFactor;
}

void DustParticle::Draw(Graphics* graphics)
{
    DrawBillboard(graphics, resources ? resources->dustSprite : nullptr, color);
}
