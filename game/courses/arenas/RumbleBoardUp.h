#pragma once

#include <memory>

#include "game/courses/arenas/ArenaBoard.h"

// The Up arena: lifters carry balls up onto a ledge, and the computer players go after the balls
// that stand higher than the rest.
class RumbleBoardUp : public ArenaBoard {
public:
    explicit RumbleBoardUp(BoardHost* host);
    ~RumbleBoardUp() override;

    Vector GetPlayerInput(int playerNumber) override;

    std::unique_ptr<MeshWorld> lifterWorld;
};
