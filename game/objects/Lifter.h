#pragma once

#include "game/objects/LevelObject.h"

// A platform that waits at the bottom, climbs its period in units at 3 a tick, waits at the
// top and sinks at 6 a tick, moving every ball inside its box with it.
class Lifter : public LevelObject {
public:
    enum State { Bottom = 0, Rising = 1, Top = 2, Sinking = 3 };
    static constexpr int kDefaultPeriod = 150;

    // period 0 takes the default.
    Lifter(Board* board, const Vector& position, MeshWorld* geometry, int period);

    bool Update() override;

    Vector position;
    int state = Bottom;
    int32_t timer = 60;
    int32_t period;
    bool dirty = true;

private:
    // One unit up or down with its riders; whether the timer ran out.
    bool Step(float by);
};
