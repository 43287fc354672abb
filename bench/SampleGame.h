#pragma once
// The game on the sample data for a benchmark: a scratch folder that links the data and is the
// current folder meanwhile, settings in memory, no sound device, and either the headless system
// with the recording device (drawing costs nothing) or, with gl, the real OpenGL device of SDL's
// offscreen driver.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/RegistryKey.h"
#include "engine/graphics/Graphics.h"
#include "game/board/Board.h"
#include "game/board/PlayerRecord.h"
#include "game/courses/races/RaceBoard.h"
#include "tests/support/DirectStartGame.h"
#include "tests/support/TestPlatform.h"
#include "BuildPaths.h"

template <class Game = DirectStartGame>
class SampleGame {
public:
    explicit SampleGame(const char* prefix, bool gl = false)
    {
        if (gl) {
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
            platform::SetRenderSystemFactory(nullptr);
            testPlatform.Install({.video = tw_test::Video::Offscreen, .clock = tw_test::Clock::Real});
        } else {
            testPlatform.Install({.interceptExit = false, .recordingDevice = true});
            system = testPlatform.headless;
            testPlatform.backend->logCalls = false;
        }
        folder = LinkSampleData(std::filesystem::path(TW_BINARY_DIR) / "data", prefix);
        if (folder.empty())
            return;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        game = std::make_unique<Game>();
        game->registryKey->SetPath(game->registrySubKey);
        game->fullscreen = false;
        game->Initialize(nullptr, "tumblewick");
    }

    ~SampleGame()
    {
        game.reset();
        if (!folder.empty()) {
            std::filesystem::current_path(previous);
            std::filesystem::remove_all(folder);
        }
    }

    SampleGame(const SampleGame&) = delete;
    SampleGame& operator=(const SampleGame&) = delete;

    // The sample data is there and the game has a device to draw on.
    bool Ready() const { return game && game->graphics && game->graphics->device; }

    // Players 1 to count take part.
    void TakePart(int count)
    {
        for (int i = 0; i < Game::PlayerCount; ++i)
            game->playerRecords[i].inactive = i >= count;
    }

    // Race `race` for the players taking part, loaded, each of their clocks holding the race's
    // limit (as a tournament's first race gives it), and updated past its countdown; null when
    // GO never came.
    std::unique_ptr<Board> StartRace(int race)
    {
        game->raceIndex = race;
        std::unique_ptr<Board> board{RaceBoard::Create(game.get(), race)};
        board->Load();
        for (PlayerRecord& record : game->playerRecords)
            if (!record.inactive)
                record.clock = board->raceData.timeLimit;
        for (int i = 0; i < kCountdownLimit && !board->raceStarted; ++i)
            board->Update();
        return board->raceStarted ? std::move(board) : nullptr;
    }

    tw_test::TestPlatform testPlatform;
    std::unique_ptr<Game> game;
    platform::HeadlessSystem* system = nullptr;   // the headless system, not owned; null with gl

private:
    static constexpr int kCountdownLimit = 3000;
    std::filesystem::path previous;
    std::filesystem::path folder;
};
