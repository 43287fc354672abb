#pragma once

#include "engine/core/Vector.h"
#include "game/fx/Effect.h"

class GameApp;

// A fading point drawn as a camera-facing picture; the creator sets position and velocity.
class Particle : public Effect {
public:
    explicit Particle(GameApp* app);

    // Moves by the velocity and fades; alive while some alpha is left.
    bool Update() override;

    GameApp* app;   // not owned
    Vector position;
    Vector velocity;
    float alpha = 1.0f;
    float fade;
};
