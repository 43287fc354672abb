// The tournament save ("DATA\TOURNAMENT.SAV") through the game: the continue question taken up,
// the tournament screen's ticks and draws, ROLL BACK, MAIN MENU and its saved message, the
// tournament continued again from what that saved, and PLAY with the race it starts. The input
// is the save (its first 151 bytes), then the ticks each screen gets and whether to roll back.
// Whatever the save held, the screen only ever offers a race that exists, and PLAY starts it.
#include <algorithm>
#include <cstdint>

#include "platform/files/Files.h"
#include "shell/dialogs/ContinueTournamentDialog.h"
#include "shell/dialogs/OkayDialog.h"
#include "shell/dialogs/RollBackDialog.h"
#include "shell/dialogs/SaveTourneyDialog.h"
#include "shell/menus/GameMenu.h"
#include "shell/screens/TourneyMenu.h"
#include "tests/fuzz/FuzzGame.h"

namespace {

// A race board is built this many ticks after PLAY at the latest (the screen's fade).
constexpr int kPlayTicks = 60;
// The screens and the race are drawn every so many ticks.
constexpr int kDrawEvery = 16;

// TOURNAMENT on the game menu with the save in place, and YES to the question.
void Continue(GameApp& game)
{
    auto* menu = new GameMenu(&game);
    game.gadgetManager->Add(menu);
    menu->OnSelect("1PT");
    fuzz::Frames(game, 1);
    auto* question = fuzz::Listed<ContinueTournamentDialog>(game);
    if (!question)
        __builtin_trap(); // a save is offered whenever it exists
    question->OnYes();
    fuzz::Frames(game, 2);
    const Tournament* tournament = game.tournament;
    if (!tournament || !fuzz::Listed<TourneyMenu>(game))
        __builtin_trap(); // the saved or a new tournament, on its screen
    if (!tournament->finished && (tournament->raceIndex < 0 || tournament->raceIndex >= Tournament::LastRace))
        __builtin_trap(); // the next race is one of the twelve
}

void RollBack(GameApp& game, int ticks)
{
    if (TourneyMenu* screen = fuzz::Listed<TourneyMenu>(game))
        screen->OnSelect("ROLL");
    fuzz::Frames(game, 1);
    if (auto* question = fuzz::Listed<RollBackDialog>(game))
        question->OnYes();
    fuzz::Frames(game, ticks, kDrawEvery);
}

// MAIN MENU: the tournament is saved and the message about it closed.
void Back(GameApp& game)
{
    if (TourneyMenu* screen = fuzz::Listed<TourneyMenu>(game))
        screen->OnSelect("BACK");
    fuzz::Frames(game, 1);
    if (auto* saved = fuzz::Listed<SaveTourneyDialog>(game))
        saved->Close();
    fuzz::Frames(game, 2);
    fuzz::ClearScreens(game);
}

void Play(GameApp& game, int ticks)
{
    TourneyMenu* screen = fuzz::Listed<TourneyMenu>(game);
    if (!screen)
        return;
    const bool lost = game.tournament->lost;
    screen->OnSelect("PLAY");
    if (lost) {
        if (auto* message = fuzz::Listed<OkayDialog>(game))
            message->Close();
        fuzz::Frames(game, 2);
        return;
    }
    fuzz::Frames(game, kPlayTicks, kDrawEvery);
    if (!game.tournament || !game.tournament->board)
        __builtin_trap(); // PLAY always leads to a race
    fuzz::Frames(game, ticks, kDrawEvery);
}

void Reset(GameApp& game)
{
    fuzz::ClearScreens(game);
    game.difficulty = GameApp::Normal;
    game.mirrorMode = false;
    std::fill(std::begin(game.raceUnlocked), std::end(game.raceUnlocked), false);
    platform::DeleteFile(Tournament::SaveFile);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<DirectStartGame> game = fuzz::StartGame<DirectStartGame>();
    const size_t saveBytes = std::min(size, size_t(Tournament::SaveFileSize));
    const int ticks = size > saveBytes ? 1 + data[saveBytes] % 32 : 8;
    const bool rollBack = size > saveBytes + 1 ? (data[saveBytes + 1] & 1) != 0 : true;

    Reset(*game);
    if (!platform::WriteWholeFile(Tournament::SaveFile, data, saveBytes))
        __builtin_trap();
    Continue(*game);
    fuzz::Frames(*game, ticks, kDrawEvery);
    if (rollBack)
        RollBack(*game, ticks);
    Back(*game);
    Continue(*game);
    fuzz::Frames(*game, ticks, kDrawEvery);
    Play(*game, ticks);
    fuzz::ClearScreens(*game);
    return 0;
}
