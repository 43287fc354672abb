#pragma once

#include "engine/core/Vector.h"

class Ball;
class Board;

// A tube that swallows a ball at its intake, lifts it and shoots it out of its outlet toward
// its aim point. Not drawn: the level shows the tube. The board owns and updates it.
class VacuumTube {
public:
    enum Phase { Lifting = 0, Rising = 1 };

    VacuumTube(Board* board, const Vector& intake, const Vector& outlet, const Vector& aim);
    virtual ~VacuumTube() = default;

    virtual void Update();
    // The board is deleting the ball: the tube lets go of it.
    void Forget(const Ball* ball);

    Board* board;            // not owned
    Vector intake;
    Vector outlet;
    Vector direction;        // unit, from the outlet toward the aim point
    Ball* heldBall = nullptr;   // not owned
    int phase = Lifting;
    int timer = 0;

private:
    void Swallow();
};
