#pragma once

#include "game/objects/ChainLinks.h"
#include "game/objects/LevelObject.h"

class Model;

// A bridge that stands upright until triggered, then falls flat across its gap in 21 ticks
// (shaking the balls as it slams down) and stays down; two chains run from the bridge to the
// wall above its hinge.
class Drawbridge : public LevelObject {
public:
    static constexpr float kLinkLength = 20.0f;

    Drawbridge(Board* board, MeshWorld* geometry, Model* link);

    bool Update() override;
    void Draw(bool rootPass, int mode) override;
    // The trigger: the bridge starts falling (nothing once it has started).
    void Open();

    Vector position;
    float fallAngle = 0.0f;
    float lastAngle = -1.0f;
    ChainLinks chains;
    Model* link;                 // not owned
    Vector bridgePoints[2];      // the bridge's own markers
    Vector wallPoints[2];
    Vector bridgeInWorld[2];
    Vector wallInWorld[2];
    bool wallsPlaced = false;
};
