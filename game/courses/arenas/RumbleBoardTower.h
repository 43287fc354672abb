#pragma once

#include <memory>

#include "engine/core/List.h"
#include "game/courses/arenas/ArenaBoard.h"

// The Tower arena: maces that smash down, a catapult that flings balls and a turret to hide
// behind.
class RumbleBoardTower : public ArenaBoard {
public:
    explicit RumbleBoardTower(BoardHost* host);
    ~RumbleBoardTower() override;

    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;

    std::unique_ptr<MeshWorld> maceWorld;
    std::unique_ptr<MeshWorld> catapultWorld;
    std::unique_ptr<MeshWorld> turretWorld;
    List maces;       // level objects, not owned here
    List catapults;   // level objects, not owned here
};
