#pragma once

#include "engine/core/Vector.h"
#include "game/objects/LevelObject.h"

// A glue blob that squashes and stretches, drips a drop of glue at each peak and holds still
// while it holds a ball. The board measures balls from its centre point and sets busy.
class Gluebie : public LevelObject {
public:
    // The model is lifted by this much and squashed about its own centre.
    static constexpr float kLift = 55.0f;

    // A shared instance of the board's gluebie world; the binder writes the position.
    Gluebie(Board* board, MeshWorld* geometry);

    bool Update() override;
    void Draw(bool rootPass, int mode) override;

    Vector position;
    Vector centre;          // position raised by kLift, refreshed each update
    float squash;
    float squashSpeed = 0.005f;
    float size;
    bool busy = false;
};
