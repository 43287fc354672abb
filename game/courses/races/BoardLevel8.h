#pragma once

#include <string>

#include "game/courses/parts/BumperSet.h"
#include "game/courses/races/RaceBoard.h"

class Fallout;
class PathSaw;
class SmallPathSaw;

// The Toob race: tubes and forks that throw the ball out of one of their exits, pinball
// bumpers, turntables, a big and a small saw running along paths (off PIPSQUEAK), a floor
// section the small saw drops, and blockdawgs.
class BoardLevel8 : public RaceBoard {
public:
    static constexpr int kBumperCount = 8;
    // A fork has at most this many exits.
    static constexpr int kMostExits = 5;
    static constexpr int kSawTeethTicks = 50;
    static constexpr float kSawKnock = 3.0f;
    static constexpr float kExitSpeed = 2.0f;

    explicit BoardLevel8(BoardHost* host);

    void Load() override;
    void UpdateLevel() override;
    void DrawProps(Graphics* graphics) override;
    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;

    // A fork named "E:BRANCH" and a suffix: with "(A)" it starts the big saw (off PIPSQUEAK);
    // then the ball is thrown out of one of its exits at random, twice as fast for "(B)".
    void Branch(Ball& ball, const std::string& name);

    BumperSet bumpers;
    // The board's pieces, shared by the objects built on them.
    MeshWorld* spinnyWorld = nullptr;
    MeshWorld* sawWorld = nullptr;
    MeshWorld* falloutWorld = nullptr;
    MeshWorld* dawgWorlds[2] = {};
    // The binder's objects, owned through the attached objects.
    PathSaw* bigSaw = nullptr;
    SmallPathSaw* smallSaw = nullptr;
    Fallout* fallout = nullptr;

private:
    void SawTeeth(Ball& ball, const TriggerHit& hit);
};
