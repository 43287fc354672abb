#pragma once

#include "engine/core/Vector.h"
#include "game/objects/LevelObject.h"
#include "world/mesh/MeshTriangle.h"

class SoundChannel;

// A fan that hides under the floor, rises when a ball comes near and blows the balls in the
// cone in front of it. Drawn from the shared fan models; balls do not collide with it.
class Fan : public LevelObject {
public:
    static constexpr float kHiddenDepth = 500.0f;

    // angle: the marker's second angle; the fan faces 360 minus it.
    Fan(Board* board, const Vector& position, float angle);
    ~Fan() override;

    bool Update() override;
    void Draw(bool rootPass, int mode) override;
    // Starts the fan, with a random speed when asked.
    void Reset(bool randomSpeed);

    Vector position;
    float heading;
    float bladeAngle;
    float speed = 0.5f;
    bool slow = false;
    bool super = false;
    bool off = true;
    float depth = kHiddenDepth;
    bool stopping = false;
    bool stayOff = false;
    SoundChannel* startChannel = nullptr;   // belong to their sounds
    SoundChannel* blowChannel = nullptr;
    int timer = 0;
    MeshTriangle blowArea;         // x and z as the first two coordinates
    Vector blowDirection;
    Vector axisFrom;
    Vector axisTo;

private:
    void Run(float distanceVolume);
    void Stop(float distanceVolume);
    void Blow();
};
