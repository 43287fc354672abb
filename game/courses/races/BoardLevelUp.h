#pragma once

#include <memory>
#include <vector>

#include "game/courses/races/RaceBoard.h"

class VacuumTube;

// The Up race: a course that climbs, with vacuum tubes, lifters, speed cylinders and a button
// that gives extra time; the camera looks up the course from closer.
class BoardLevelUp : public RaceBoard {
public:
    static constexpr float kCameraDistance = 900.0f;

    explicit BoardLevelUp(BoardHost* host);
    ~BoardLevelUp() override;

    void Load() override;
    void UpdateLevel() override;
    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;

    std::vector<std::unique_ptr<VacuumTube>> vacuumTubes;
    // The board's pieces, shared by the objects made on them.
    MeshWorld* lifterWorld = nullptr;
    MeshWorld* speedCylinderWorld = nullptr;
    MeshWorld* buttonWorld = nullptr;

    // The tubes let go of a ball the board deletes.
    void ForgetBall(Ball* ball) override;

private:
    void MakeVacuumTubes();
};
