#pragma once

#include "engine/core/Vector.h"
#include "game/fx/Effect.h"

class GameApp;

// A drop of glue left on the floor: it sits a while, then sinks out of sight.
class GlueDrop : public Effect {
public:
    GlueDrop(GameApp* app, const Vector& position);

    bool Update() override;

    GameApp* app;   // not owned
    Vector position;
    float sink = 0.0f;
    int delay;
    float scale;
};
