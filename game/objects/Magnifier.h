#pragma once

#include "engine/core/List.h"
#include "engine/core/Vector.h"

class Ball;
class Board;
class Graphics;
class Model;

// A magnifying glass that drifts after the first ball in its targets and burns it while it is
// over it, until the ball breaks. Not a mesh world: the board owns, updates and draws it.
class Magnifier {
public:
    static constexpr float kUpright = 90.0f;

    Magnifier(Board* board, const Vector& position);
    virtual ~Magnifier() = default;

    virtual void Update();
    virtual void Draw(Graphics* graphics);
    // The ball becomes a target (once); the first target turns the glass over on a coin.
    void HeatOn(Ball* ball);
    // The ball is no target any more (also when the board deletes it).
    void Forget(const Ball* ball);

    Board* board;               // not owned
    Model* model = nullptr;     // the board's
    Vector position;
    Vector velocity;
    float counter = 0.0f;
    float tilt = kUpright;
    float targetTilt = kUpright;
    List targets;               // Ball*, not owned

private:
    void Burn(Ball& ball);
};
