#pragma once
// The game as a direct start uses it: every global resource loaded at once in place of the
// loading screen, in a scratch folder that links the generated sample data.

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/gadget/GadgetManager.h"
#include "engine/gadget/LoaderGadget.h"
#include "engine/gadget/LoaderItem.h"
#include "game/board/Board.h"
#include "game/courses/RaceBoard.h"
#include "shell/app/GameApp.h"
#include "shell/app/GlobalResourceQueue.h"

class DirectStartGame : public GameApp {
public:
    void LoadResources() override
    {
        LoaderGadget loader(this);
        loader.callFinish = false;
        QueueGlobalResources(*this, &loader);
        for (int i = 0; i < loader.items.Count(); ++i)
            loader.LoadItem(static_cast<LoaderItem*>(loader.items.Get(i)));
    }

    // Counted, so tests see when a race is over and what comes next would open.
    void OnRaceOver(Board* board) override
    {
        ++raceOverCount;
        GameApp::OnRaceOver(board);
    }

    int raceOverCount = 0;
};

// A new folder under /tmp whose entries link those of the sample data folder; empty when the
// data is missing.
inline std::filesystem::path LinkSampleData(const std::filesystem::path& data, const char* prefix)
{
    namespace fs = std::filesystem;
    if (!fs::is_directory(data))
        return {};
    std::string pattern = "/tmp/" + std::string(prefix) + "-XXXXXX";
    const fs::path folder = mkdtemp(pattern.data());
    for (const auto& entry : fs::directory_iterator(data))
        fs::create_symlink(entry.path(), folder / entry.path().filename());
    return folder;
}

// Race `race` built for the game's modes as they stand, loaded and listed with the gadget
// manager, which owns it.
inline Board* ListRaceBoard(GameApp& game, int race)
{
    Board* board = RaceBoard::Create(&game, race);
    board->Load();
    game.gadgetManager->Add(board);
    return board;
}

// Updates the game until the board's race has started (GO), at most limit ticks; whether it did.
inline bool PlayUntilGo(GameApp& game, const Board& board, int limit = 3000)
{
    for (int tick = 0; tick < limit && !board.raceStarted; ++tick)
        game.Update();
    return board.raceStarted;
}
