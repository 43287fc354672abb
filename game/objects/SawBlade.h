#pragma once

#include "engine/core/Vector.h"
#include "game/objects/LevelObject.h"

class List;

// A saw blade that waits under the floor, rises spinning when alerted and, once activated,
// cuts straight across the course (saw 1 toward -z, saw 2 toward +x), breaking the balls in
// its way and, as it passes its break spot, one bridge of its group. Drawn from the shared
// saw models; balls do not collide with it.
class SawBlade : public LevelObject {
public:
    SawBlade(Board* board, const Vector& position);

    bool Update() override;
    void Draw(bool rootPass, int mode) override;

    // 1 or 2: the break spot is the level's "SAW1-BREAK" or "SAW2-BREAK"; saw 2 faces -90.
    void SetNumber(int number);
    // Rises and starts its sound (once).
    void Alert();
    // Starts cutting along its track.
    void Activate();

    Vector position;           // the blade's centre
    Vector home;
    float heading = 0.0f;
    float spinAngle;
    float spinSpeed = 0.0f;
    int number = 0;
    int dustTimer = 0;
    Vector breakSpot;
    bool bridgeBroken = false;
    bool waiting = true;
    float sink = 500.0f;
    bool cutting = false;
    float cutSpeed = 0.0f;
    // The bridges the saw breaks one of (BreakableBridge*), the board's; none: it breaks none.
    const List* bridges = nullptr;

private:
    void Dust();
    // How far the saw has cut from home, and whether it has passed its break spot.
    float Travelled() const;
    bool PastBreakSpot() const;
    void BreakBridge();
    void BreakBalls();
};
