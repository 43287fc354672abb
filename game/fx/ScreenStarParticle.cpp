/*
 * Draws the star flat on the screen at x and y; z is not used, and the base still moves and fades
 * it.
 */
#include "game/fx/ScreenStarParticle.h"

#include "engine/core/Color.h"
#include "engine/graphics/Sprite.h"
#include "game/board/GlobalResources.h"

ScreenStarParticle::ScreenStarParticle(const GlobalResources* resources) : Particle(resources) {}

void ScreenStarParticle::Draw(Graphics* graphics)
{
    (void)graphics;
    if (resources && resources->starSprite)
        resources->starSprite->Draw(position.x, position.y, Color(1.0f, 1.0f, 1.0f, DrawnAlpha()));
}
