#pragma once

#include <memory>

#include "game/courses/arenas/ArenaBoard.h"

// The Dizzy arena: a turntable that swings the balls one way and the other.
class RumbleBoardDizzy : public ArenaBoard {
public:
    explicit RumbleBoardDizzy(BoardHost* host);
    ~RumbleBoardDizzy() override;

    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;

    // The swirl ("Levels\\Level3-Swirl") its turntable turns on; none until the load creates it.
    std::unique_ptr<MeshWorld> spinnyWorld;

protected:
    void LoadOwnWorlds() override;
};
