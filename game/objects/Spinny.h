#pragma once

#include "game/objects/LevelObject.h"
#include "game/objects/TouchList.h"

// A turntable that turns the balls on it about its centre: steadily in a race, swinging
// between one way and the other in an arena.
class Spinny : public LevelObject {
public:
    Spinny(Board* board, const Vector& position, MeshWorld* geometry);

    bool Update() override;
    void ForgetBall(Ball* ball) override { touches.Forget(ball); }
    void Touch(Ball* ball) { touches.Touch(ball); }

    Vector position;
    float angle;
    float spinSpeed;
    float spinChange;
    TouchList touches;
};
