#pragma once

#include <cstdint>

#include "engine/core/List.h"
#include "game/courses/arenas/ArenaBoard.h"

// The Expert arena: fans that take turns to blow. They never start by themselves: a fan drawn at
// random starts 500 ticks after GO, all stop 500 ticks later, and the next run follows a pause.
class RumbleBoardExpert : public ArenaBoard {
public:
    static constexpr int32_t kFanTimerStart = 1000;

    explicit RumbleBoardExpert(BoardHost* host);

    void Update() override;

    List fans;   // the arena's fans; level objects, not owned here
    int32_t fanTimer = kFanTimerStart;
};
