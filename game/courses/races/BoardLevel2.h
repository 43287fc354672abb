#pragma once

#include "game/courses/races/RaceBoard.h"
#include "game/courses/parts/SwingingBridge.h"

// The Intermediate race: a bridge over a gap that swings up and down and carries the balls
// that ride it up.
class BoardLevel2 : public RaceBoard {
public:
    explicit BoardLevel2(BoardHost* host);

    void Update() override;
    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;

    MeshWorld* bridgeWorld;              // the board's; attached by its marker
    MeshCollision* bridgeCollision;      // follows the bridge; placed unless the marker says not
    SwingingBridge bridge;
};
