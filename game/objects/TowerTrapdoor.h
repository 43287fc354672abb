#pragma once

#include <memory>

#include "game/objects/LevelObject.h"

// Two leaves over a hole that swing apart about hinges 95 apart while a ball stands on them,
// and close a degree a tick. The object is the first leaf; the second leaf and its collision
// are handed to the board like a second marker object (AttachSecondLeaf).
class TowerTrapdoor : public LevelObject {
public:
    static constexpr int kOpenTicks = 10;
    static constexpr float kHingeOffset = 47.5f;

    explicit TowerTrapdoor(Board* board);
    ~TowerTrapdoor() override;

    bool Update() override;
    bool OwnsCollision(const MeshCollision* touched) const override;
    // The board takes over the second leaf and its collision.
    void AttachSecondLeaf();

    MeshWorld* secondLeaf;                    // owned until attached
    MeshCollision* secondCollision = nullptr; // owned until attached
    Vector position;
    float openAngle = 0.0f;
    float lastAngle = -1.0f;
    int32_t openTimer = 0;

private:
    bool attached = false;
};
