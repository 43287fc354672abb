#pragma once

#include "game/objects/PathSaw.h"

class Fallout;

// A half-size, faster path saw, unseen until alerted; at its path's end it drops the board's
// fallout and sinks away for good.
class SmallPathSaw : public PathSaw {
public:
    static constexpr int kFallingAway = 5;

    // Null without its path or without the fallout it drops.
    static SmallPathSaw* Create(Board* board, const Vector& position, MeshWorld* geometry, PathSpline* path,
                                Fallout* fallout);

    SmallPathSaw(Board* board, const Vector& position, MeshWorld* geometry, PathSpline* path, Fallout* fallout);

    bool Update() override;
    void Draw(bool rootPass, int mode) override;

    Fallout* fallout;          // the board's
    bool hidden = true;
    float fallSpeed = 1.0f;

private:
    // One run of the state machine; false once it has fallen out of the level.
    bool Step();
};
