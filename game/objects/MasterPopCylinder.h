#pragma once

#include "game/objects/LevelObject.h"

// A post that drops once and is no longer solid from then on.
class MasterPopCylinder : public LevelObject {
public:
    static constexpr float kDropDepth = 40.0f;

    MasterPopCylinder(Board* board, const Vector& position, MeshWorld* geometry);

    bool Update() override;
    // Drops it (a second call changes nothing); its collision copy leaves the level and is deleted.
    void PopDown();

    Vector position;
    bool dirty = true;
    bool dropped = false;
};
