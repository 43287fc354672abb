#pragma once

#include "game/objects/LevelObject.h"

// A mouse trap on the track: sprung by a ball it springs up, somersaults and lands flat again
// (52 ticks); its shadow stays on the floor. It is updated only while it flies.
class MouseTrap : public LevelObject {
public:
    static constexpr float kSpringLift = 50.0f;

    explicit MouseTrap(Board* board);

    bool Update() override;
    void Draw(bool rootPass, int mode) override;
    // A ball touched it: up it goes (again, from where it is, when it is still flying).
    void Spring();

    bool snapping = false;
    Vector position;
    float lift = 0.0f;
    float liftSpeed = 0.0f;
    float flipAngle = 0.0f;
    float heading = 0.0f;
};
