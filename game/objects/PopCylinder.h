#pragma once

#include "game/objects/LevelObject.h"

// A post sunk in the floor that pops up when started (within about 14 ticks), stays up 50
// ticks (200 in an arena) and sinks back 2 a tick.
class PopCylinder : public LevelObject {
public:
    enum State { Sunk = 0, PoppingUp = 1, Up = 2, SinkingBack = 3 };
    static constexpr float kSunkDepth = 45.0f;

    PopCylinder(Board* board, const Vector& position, MeshWorld* geometry);

    bool Update() override;
    // Draws nothing while it rests sunk, when the board hides it then.
    void Draw(bool rootPass, int mode) override;
    void Start() { state = PoppingUp; }
    // Whether it rests sunk, at its sunk place.
    bool RestsSunk() const { return state == Sunk && lastSink == kSunkDepth; }

    Vector position;
    float sink = kSunkDepth;
    float lastSink = -1.0f;
    int state = Sunk;
    int32_t timer = 0;
    // Set where the floor hides the sunk post from every view the board has.
    bool hiddenWhenSunk = false;
};
