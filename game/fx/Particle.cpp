/*
 * Moves and fades a point and draws it as a picture facing the camera. The creator sets position
 * and velocity after construction; Update then adds the velocity and takes fade from alpha, and
 * returns false once alpha runs out.
 */
#include "game/fx/Particle.h"

#include "engine/app/GlobalObjects.h"
#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"
#include "game/board/GlobalResources.h"

#include <algorithm>

namespace {

constexpr float kFades[] = {0.02f, 0.03f, 0.04f};

} // namespace

Particle::Particle(const GlobalResources* resources) : resources(resources)
{
    // From alpha 1, a fade of 0.02 lasts about 50 ticks and 0.04 about 25.
    fade = kFades[GlobalObjects::TheRandom().Get(3)];
}

bool Particle::Update()
{
    position += velocity;
    alpha -= fade;
    return alpha > 0.0f;
}

float Particle::DrawnAlpha() const
{
    // Alpha may start above 1: at 1.5 and fade 0.02 the picture stays solid for 25 ticks.
    return std::min(alpha, 1.0f);
}

void Particle::DrawBillboard(Graphics* graphics, Sprite* picture, const Color& color) const
{
    if (!graphics || !picture)
        return;
    Color drawn(color.r, color.g, color.b, DrawnAlpha());
    Material tinted;
    tinted.SetDiffuse(drawn);
    tinted.SetAmbient(drawn);
    tinted.SetEmissive(drawn);
    // Kept so that later draws get back the setting they had.
    const bool depthWrite = graphics->depthWrite;
    graphics->SetDepthWrite(false);
    picture->DrawBillboard(position.x, position.y, position.z, 1.0f, &tinted);
    graphics->SetDepthWrite(depthWrite);
}

void Particle::Draw(Graphics* graphics)
{
    DrawBillboard(graphics, resources ? resources->starSprite : nullptr, Color(1.0f, 1.0f, 1.0f, 1.0f));
}
