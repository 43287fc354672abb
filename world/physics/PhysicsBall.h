#pragma once

#include "engine/core/Vector.h"

class PhysicsBody;

// What the ball affector needs of every ball it bumps into. The balls of a board derive from
// it as their first base, so the board's list of balls can be handed over as it is.
class PhysicsBall {
public:
    virtual ~PhysicsBall() = default;
    virtual Vector BallPosition() const = 0;
    virtual float BallRadius() const = 0;
    virtual float BallBounce() const = 0;
    virtual PhysicsBody* Body() = 0;
};
