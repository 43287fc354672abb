#pragma once

#include "game/courses/races/RaceBoard.h"

// The Wobbly race: floor tiles that tilt under the balls' weight and carry them, and a wave
// floor.
class BoardLevel7 : public RaceBoard {
public:
    static constexpr int kTileCount = 7;

    explicit BoardLevel7(BoardHost* host);

    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;

    MeshWorld* tileWorlds[kTileCount];   // preloaded, owned by the race board
};
