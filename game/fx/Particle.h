#pragma once

#include "engine/core/Vector.h"
#include "game/fx/Effect.h"

class Color;
struct GlobalResources;
class Sprite;

// A fading point drawn as a camera-facing picture; the creator sets position and velocity.
class Particle : public Effect {
public:
    explicit Particle(const GlobalResources* resources);

    // Moves by the velocity and fades; alive while some alpha is left.
    bool Update() override;
    // The star picture, white.
    void Draw(Graphics* graphics) override;

    const GlobalResources* resources;   // not owned
    Vector position;
    Vector velocity;
    float alpha = 1.0f;
    float fade;

protected:
    // The picture facing the camera at the position, in the colour with the particle's alpha,
    // without writing depth.
    void DrawBillboard(Graphics* graphics, Sprite* picture, const Color& color) const;
    // Alpha as drawn: at most 1.
    float DrawnAlpha() const;
};
