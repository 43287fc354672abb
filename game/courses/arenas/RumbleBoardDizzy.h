#pragma once

#include <memory>

#include "game/courses/arenas/ArenaBoard.h"

// The Dizzy arena: a turntable that swings the balls one way and the other.
class RumbleBoardDizzy : public ArenaBoard {
public:
    explicit RumbleBoardDizzy(BoardHost* host);
    ~RumbleBoardDizzy() override;

    void CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider, MeshMarker* marker) override;
    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;

    std::unique_ptr<MeshWorld> swirlWorld;   // none until the load creates it

protected:
    void LoadOwnWorlds() override;
};
