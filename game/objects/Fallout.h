#pragma once

#include "engine/core/Vector.h"
#include "game/objects/LevelObject.h"

// A floor section that falls away once the small saw reaches it.
class Fallout : public LevelObject {
public:
    Fallout(Board* board, const Vector& position, MeshWorld* geometry);

    bool Update() override;
    void Fall();

    Vector position;
    float fallSpeed = 0.0f;
};
