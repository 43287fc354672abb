#pragma once

#include <memory>

#include "game/courses/ArenaBoard.h"

// The Tower arena: maces that smash down, a catapult that flings balls and a turret to hide
// behind.
class RumbleBoardTower : public ArenaBoard {
public:
    explicit RumbleBoardTower(BoardHost* host);
    ~RumbleBoardTower() override;

    void CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider, MeshMarker* marker) override;

    std::unique_ptr<MeshWorld> maceWorld;
    std::unique_ptr<MeshWorld> catapultWorld;
    std::unique_ptr<MeshWorld> turretWorld;
};
