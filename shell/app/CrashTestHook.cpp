#include "shell/app/CrashTestHook.h"

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/gadget/GadgetManager.h"
#include "game/board/Board.h"
#include "game/courses/races/RaceBoard.h"
#include "platform/backends/EnvironmentChoice.h"
#include "shell/app/GameApp.h"

namespace {

constexpr std::string_view Triggers[] = {"startup", "race-fault", "race-exception"};
enum Trigger { Unarmed = -1, Startup, RaceFault, RaceException };

// A trigger it does not know ends the run (exit code 2): a misspelt one would leave a crash
// test running unarmed.
Trigger Armed()
{
    return Trigger(platform::ChoiceFromEnvironment({"TUMBLEWICK_CRASH_TEST", Triggers}));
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
    if (Armed() == Startup)
        Fault();
    return true;
}

void CrashTestHook::Attach(GameApp& game)
{
    const Trigger armed = Armed();
    if (armed == RaceFault)
        game.extraSystem = new CrashTestHook(game, Kind::Fault);
    else if (armed == RaceException)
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
