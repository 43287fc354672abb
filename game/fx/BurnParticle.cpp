/*
 * Draws a particle as the ball-burner sprite in its own colour; Particle moves and fades it.
 */
#include "game/fx/BurnParticle.h"

#include "game/board/GlobalResources.h"

BurnParticle::BurnParticle(const GlobalResources* resources, const Color& color) : Particle(resources), color(color) {}

void BurnParticle::Draw(Graphics* graphics)
{
    DrawBillboard(graphics, resources ? resources->ballBurnerSprite : nullptr, color);
}
