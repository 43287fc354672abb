#include "game/fx/Particle.h"

#include "engine/app/GlobalObjects.h"
#include "engine/core/Random.h"

namespace {

constexpr float kFades[] = {0.02f, 0.03f, 0.04f};

} // namespace

Particle::Particle(GameApp* app) : app(app)
{
    fade = kFades[GlobalObjects::TheRandom().Get(3)];
}

bool Particle::Update()
{
    position += velocity;
    alpha -= fade;
    return alpha > 0.0f;
}
