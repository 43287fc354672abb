#pragma once

#include "game/objects/LevelObject.h"

// A trapdoor in the floor that opens once, when started, and lets a blue guide ball out onto
// the level's path "BallPath" at its marker "FOLLOWBALLSPOT"; then it swings shut.
class SkyTrapdoor : public LevelObject {
public:
    static constexpr float kOpenAngle = 120.0f;

    SkyTrapdoor(Board* board, const Vector& position, float heading, MeshWorld* geometry);

    bool Update() override;
    // Starts the trapdoor, only the first time.
    void Open();

    Vector position;
    float heading;
    float angle = 0.0f;
    bool opened = false;
    bool dirty = true;
    bool started = false;

private:
    void ReleaseGuideBall();
    float lastAngle = 0.0f;
};
