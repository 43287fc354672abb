#include "game/fx/BurnParticle.h"

BurnParticle::BurnParticle(GameApp* app, const Color& color) : Particle(app), color(color) {}
