#pragma once

#include <memory>
#include <vector>

#include "game/courses/PreloadedWorld.h"
#include "game/courses/RaceBoard.h"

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
    void CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider,
                            MeshMarker* marker) override;

    std::vector<std::unique_ptr<VacuumTube>> vacuumTubes;
    std::unique_ptr<PreloadedWorld> lifterWorld;
    std::unique_ptr<PreloadedWorld> speedCylinderWorld;
    std::unique_ptr<PreloadedWorld> buttonWorld;

private:
    void MakeVacuumTubes();
};
