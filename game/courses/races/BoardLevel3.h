#pragma once

#include "engine/core/Vector.h"
#include "game/courses/races/RaceBoard.h"
#include "game/courses/parts/TarAndGlue.h"

class SoundChannel;

// The Dizzy race: a tar pit, gluebies, a water wheel that carries the balls on its paddles and
// a swirl that turns and steers the balls rolling on it.
class BoardLevel3 : public RaceBoard {
public:
    // The ball touch flags the parts set for this tick.
    static constexpr int kWheelRideFlag = 0;
    static constexpr int kSwirlRideFlag = 1;
    // The ball board values: the swirl's carried speed x 10000 and its leave countdown.
    static constexpr int kSwirlSpeedValue = 0;
    static constexpr int kSwirlLeaveValue = 1;

    explicit BoardLevel3(BoardHost* host);
    ~BoardLevel3() override;

    void Load() override;
    void Update() override;
    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;

    TarAndGlue tarAndGlue{20};
    // The board's pieces; the wheel and the swirl with their collision meshes are attached
    // by their markers, the tipper and gluebie worlds are shared by the objects made on them.
    MeshWorld* tipperWorld = nullptr;
    MeshCollision* tipperCollision = nullptr;
    MeshWorld* wheelWorld = nullptr;
    MeshCollision* wheelCollision = nullptr;
    MeshWorld* swirlWorld = nullptr;
    MeshCollision* swirlCollision = nullptr;
    MeshWorld* gluebieWorld = nullptr;
    Vector wheelCentre;
    float wheelAngle = 0.0f;
    float wheelTurnSpeed = 0.0f;
    Vector swirlCentre;
    float swirlAngle = 0.0f;
    SoundChannel* wheelCreak = nullptr;   // belongs to its sound

private:
    void TurnWheel();
    void TurnSwirl();
    void Crumb(int step);
};
