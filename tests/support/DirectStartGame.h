#pragma once
// The game as a direct start uses it: every global resource loaded at once in place of the
// loading screen, in a scratch folder that links the generated sample data.

#include <filesystem>
#include <string>

#include <strings.h>
#include <unistd.h>

#include <memory>

#include "engine/gadget/GadgetManager.h"
#include "game/board/Board.h"
#include "game/board/PlayerRecord.h"
#include "game/courses/races/RaceBoard.h"
#include "shell/app/GameApp.h"
#include "shell/app/GlobalResourceQueue.h"
#include "tests/support/PlayerDataFolder.h"

class DirectStartGame : public GameApp {
public:
    void LoadResources() override { LoadGlobalResourcesAtOnce(*this, this); }

    // Counted, so tests see when a race is over. A race started directly belongs to no game
    // mode, so nothing opens after it.
    void OnRaceOver(Board* board) override
    {
        (void)board;
        ++raceOverCount;
    }

    int raceOverCount = 0;
};

// A new folder under /tmp whose entries link those of the sample data folder, which keeps the
// player's folders of the games started from then on (KeepPlayerFoldersIn); empty when the data
// is missing.
inline std::filesystem::path LinkSampleData(const std::filesystem::path& data, const char* prefix)
{
    namespace fs = std::filesystem;
    if (!fs::is_directory(data))
        return {};
    std::string pattern = "/tmp/" + std::string(prefix) + "-XXXXXX";
    const fs::path folder = mkdtemp(pattern.data());
    for (const auto& entry : fs::directory_iterator(data))
        // The game's own folder of saves, in any spelling, stays the test's own.
        if (strcasecmp(entry.path().filename().c_str(), "DATA") != 0)
            fs::create_symlink(entry.path(), folder / entry.path().filename());
    KeepPlayerFoldersIn(folder);
    return folder;
}

// Race `race` built for the game's modes as they stand, loaded and listed with the gadget
// manager, which owns it. A tournament race whose players hold no time yet starts with the
// race's limit on the clock, as the first race of a tournament does.
inline Board* ListRaceBoard(GameApp& game, int race)
{
    Board* board = RaceBoard::Create(&game, race);
    board->Load();
    game.gadgetManager->Add(board);
    if (!game.practice && !game.untimed) {
        for (PlayerRecord& record : game.playerRecords)
            if (!record.inactive && record.clock == 0 && record.bonusTime == 0)
                record.clock = board->raceData.timeLimit;
    }
    return board;
}

// Updates the game until the board's race has started (GO), at most limit ticks; whether it did.
inline bool PlayUntilGo(GameApp& game, const Board& board, int limit = 3000)
{
    for (int tick = 0; tick < limit && !board.raceStarted; ++tick)
        game.Update();
    return board.raceStarted;
}
