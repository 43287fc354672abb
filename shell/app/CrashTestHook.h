#pragma once

#include "engine/app/ExtraSystem.h"

class Board;
class GameApp;

// A test-only trigger for the crash reporter, armed by TUMBLEWICK_CRASH_TEST (end-to-end
// tests set it; nothing else reads it):
//   startup          a fault after the global objects, before the game object exists
//   race-fault       once loading is done, a race starts; a little after GO, a fault
//   race-exception   the same, with a C++ exception that nothing catches
class CrashTestHook : public ExtraSystem {
public:
    enum class Kind { Fault, Exception };
    // Ticks of the running race before the crash.
    static constexpr int RaceTicks = 50;
    static constexpr int Race = 1;

    // The start-up trigger: faults when armed for it.
    static bool BeforeApp();
    // Gives the game the race trigger as its extra system when armed for it.
    static void Attach(GameApp& game);

    CrashTestHook(GameApp& game, Kind kind) : game(game), kind(kind) {}
    void Update() override;

private:
    GameApp& game;
    Kind kind;
    Board* board = nullptr;
    int raceTicks = 0;
};
