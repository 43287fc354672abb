#pragma once

#include "game/objects/LevelObject.h"

// A bell that swings when rung: a full 45 degrees at first, dying away over 100 ticks.
class Bell : public LevelObject {
public:
    Bell(Board* board, const Vector& position);

    bool Update() override;
    void Draw(bool rootPass, int mode) override;
    void Ring();

    Vector position;
    float swing = 0.0f;
    float phase = 0.0f;
};
