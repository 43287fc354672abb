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
    void Start() { state = PoppingUp; }

    Vector position;
    float sink = kSunkDepth;
    float lastSink = -1.0f;
    int state = Sunk;
    int32_t timer = 0;
};
