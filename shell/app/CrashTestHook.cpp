#include "shell/app/CrashTestHook.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine/gadget/GadgetManager.h"
#include "game/board/Board.h"
#include "game/courses/races/RaceBoard.h"
#include "shell/app/GameApp.h"

namespace {

const char* Armed()
{
    const char* value = std::getenv("TUMBLEWICK_CRASH_TEST");
    return value ? value : "";
}

// A write through an address the compiler cannot see is null.
void Fault()
{
    volatile uintptr_t address = 0;
    *reinterpret_cast<volatile int*>(address) = 1;
}

} // namespace

bool CrashTestHook::BeforeApp()
{
    if (std::strcmp(Armed(), "startup") == 0)
        Fault();
    return true;
}

void CrashTestHook::Attach(GameApp& game)
{
    const char* armed = Armed();
    if (std::strcmp(armed, "race-fault") == 0)
        game.extraSystem = new CrashTestHook(game, Kind::Fault);
    else if (std::strcmp(armed, "race-exception") == 0)
        game.extraSystem = new CrashTestHook(game, Kind::Exception);
}

void CrashTestHook::Update()
{
    if (!board) {
        // Loading is over once the backdrop shows.
        if (!game.backdrop)
            return;
        game.StopGame(false);
        game.difficulty = GameApp::Normal;
        game.practice = false;
        game.untimed = false;
        game.raceIndex = Race;
        for (int i = 0; i < GameApp::PlayerCount; ++i)
            game.playerRecords[i].inactive = i > 0;
        board = RaceBoard::Create(&game, Race);
        board->Load();
        game.gadgetManager->Add(board);
        return;
    }
    if (!board->raceStarted || ++raceTicks < RaceTicks)
        return;
    if (kind == Kind::Fault)
        Fault();
    else
        throw std::runtime_error("crash test");
}
