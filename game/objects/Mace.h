#pragma once

#include "game/objects/LevelObject.h"

// A mace beside the track: once triggered it falls, smashes every ball near its head, waits,
// rises, waits, and falls again, for the rest of the race.
class Mace : public LevelObject {
public:
    enum State { Falling = 0, Down = 1, Rising = 2, Up = 3 };
    static constexpr float kStruck = 80.0f;
    static constexpr float kSmashReach = 80.0f;

    Mace(Board* board, MeshWorld* geometry);

    bool Update() override;
    // Falling toward the track (the board breaks a ball that touches the head meanwhile).
    bool IsFalling() const { return state == Falling && angle != kStruck; }
    // Starts as if it had just struck: for the second mace, so the two run out of step.
    void StartStruck();

    Vector position;
    float heading = 0.0f;
    float angle = 0.0f;
    float lastAngle = -1.0f;
    bool triggered = false;
    int state = Falling;
    int32_t timer = 0;
    Vector breakerPoint;
    bool breakerPending = true;

private:
    void Smash();
};
