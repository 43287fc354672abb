/*
 * Passes black to DustParticle, which does the rest.
 */
#include "game/fx/SmokeParticle.h"

SmokeParticle::SmokeParticle(const GlobalResources* resources) : DustParticle(resources, Color(0.0f, 0.0f, 0.0f, 1.0f))
{
}
