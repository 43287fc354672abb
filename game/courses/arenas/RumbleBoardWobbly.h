#pragma once

#include <memory>

#include "game/courses/arenas/ArenaBoard.h"

// The Wobbly arena: a floor tile tilts under the balls' weight; the level, the spawn platforms and
// the stands are dressed in its green; the computer players go after the balls that stand higher
// than the rest.
class RumbleBoardWobbly : public ArenaBoard {
public:
    explicit RumbleBoardWobbly(BoardHost* host);
    ~RumbleBoardWobbly() override;

    Vector GetPlayerInput(int playerNumber) override;
    void SkinExtraMesh(MeshWorld* mesh) override;
    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;

    std::unique_ptr<MeshWorld> tileWorlds[1];   // the one tile, "Levels\\Level7-Wobbly8"
};
