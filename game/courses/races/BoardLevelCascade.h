#pragma once

#include "game/courses/parts/BumperSet.h"
#include "game/courses/races/RaceBoard.h"

// The Beginner race: eight bumpers that kick a ball sideways and glow.
class BoardLevelCascade : public RaceBoard {
public:
    static constexpr int kBumperCount = 8;

    explicit BoardLevelCascade(BoardHost* host);

    void Load() override;
    void UpdateLevel() override;
    void DrawProps(Graphics* graphics) override;
    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;

    BumperSet bumpers;
};
