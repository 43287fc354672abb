#pragma once

#include "game/objects/LevelObject.h"

// A hidden bonus: solid from the start but invisible until a ball finds it, then fading in
// over 20 ticks.
class SecretObject : public LevelObject {
public:
    static constexpr float kFadeInPerTick = 0.05f;

    SecretObject(Board* board, const Vector& position, MeshWorld* geometry);

    bool Update() override;
    void Draw(bool rootPass, int mode) override;

    Vector position;
    bool found = false;
    float alpha = 0.0f;
};
