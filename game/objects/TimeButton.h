#pragma once

#include "game/objects/LevelObject.h"

// A big button that sinks once when pressed.
class TimeButton : public LevelObject {
public:
    static constexpr float kPressDepth = 20.0f;

    TimeButton(Board* board, const Vector& position, MeshWorld* geometry);

    bool Update() override;
    // Only the first press sinks it (and plays its buzz).
    void Press();

    Vector position;
    bool pressed = false;
    bool dirty = true;
};
