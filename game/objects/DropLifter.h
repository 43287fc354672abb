#pragma once

#include "game/objects/LevelObject.h"

// A platform at rest at the top that drops 95 on a trigger, waits, and winds back up with a
// clank every 20 ticks.
class DropLifter : public LevelObject {
public:
    enum State { Dropping = 0, Bottom = 1, WindingUp = 2, AtRest = 3 };
    static constexpr float kDropDepth = 95.0f;

    DropLifter(Board* board, const Vector& position);

    bool Update() override;
    // The trigger: only at rest.
    void Drop();

    Vector position;
    int state = AtRest;
    float drop = 0.0f;
    float lastDrop = -1.0f;
    int32_t joltCounter = 0;
    int32_t timer = 0;
    float fallSpeed = 0.0f;
};
