#pragma once

#include "game/objects/LevelObject.h"
#include "game/objects/TouchList.h"

class SoundChannel;

// A floor tile that leans toward where the balls on it are (a 25th of the gap a tick, within
// its largest tilts) and turns those balls with it; it creaks loudest while it swings fastest.
class WobblyTile : public LevelObject {
public:
    static constexpr float kDefaultLargestTilt = 10.0f;
    static constexpr float kDefaultHalfSize = 150.0f;

    WobblyTile(Board* board, const Vector& position, MeshWorld* geometry);
    ~WobblyTile() override;

    bool Update() override;
    void ForgetBall(Ball* ball) override { touches.Forget(ball); }
    // A ball touches the tile's top.
    void Touch(Ball* ball) { touches.Touch(ball); }

    TouchList touches;
    Vector position;             // the tile's centre
    bool changed = true;
    float largestTiltX = kDefaultLargestTilt;
    float largestTiltZ = kDefaultLargestTilt;
    float tiltX = 0.0f;
    float tiltZ = 0.0f;
    float targetTiltX = 0.0f;
    float targetTiltZ = 0.0f;
    float halfSize = kDefaultHalfSize;
    bool lockedX = false;
    bool lockedZ = false;
    SoundChannel* creak = nullptr;   // belongs to its sound
};
