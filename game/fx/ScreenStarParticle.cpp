#include "game/fx/ScreenStarParticle.h"

ScreenStarParticle::ScreenStarParticle(GameApp* app) : Particle(app) {}
