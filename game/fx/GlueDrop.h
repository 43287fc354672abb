#pragma once

#include "engine/core/Vector.h"
#include "game/fx/Effect.h"

struct GlobalResources;

// A drop of glue left on the floor: it sits a while, then sinks out of sight.
class GlueDrop : public Effect {
public:
    GlueDrop(const GlobalResources* resources, const Vector& position);

    bool Update() override;
    void Draw(Graphics* graphics) override;

    const GlobalResources* resources;   // not owned
    Vector position;
    float sink = 0.0f;
    int delay;
    float scale;
};
