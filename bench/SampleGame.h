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
#include "platform/render/recording/RecordingRenderSystem.h"
#include "platform/settings/memory/MemorySettings.h"
#include "platform/system/System.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "tests/support/DirectStartGame.h"
#include "BuildPaths.h"

template <class Game = DirectStartGame>
class SampleGame {
public:
    explicit SampleGame(const char* prefix, bool gl = false)
    {
        setenv("TUMBLEWICK_AUDIO", "null", 1);
        platform::Settings::Install(std::make_unique<platform::MemorySettings>());
        if (gl) {
            setenv("TUMBLEWICK_VIDEO", "offscreen", 1);
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
            platform::SetRenderSystemFactory(nullptr);
            platform::InstallSystem(platform::CreateSystem());
        } else {
            setenv("TUMBLEWICK_VIDEO", "headless", 1);
            auto headless = std::make_unique<platform::HeadlessSystem>(true);
            system = headless.get();
            platform::InstallSystem(std::move(headless));
            auto backend = std::make_shared<platform::RecordingBackend>();
            backend->logCalls = false;
            platform::SetRenderSystemFactory([backend] { return std::make_unique<platform::RecordingRenderSystem>(backend); });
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
        platform::SetRenderSystemFactory(nullptr);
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

    std::unique_ptr<Game> game;
    platform::HeadlessSystem* system = nullptr;   // the headless system, not owned; null with gl

private:
    static constexpr int kCountdownLimit = 3000;
    std::filesystem::path previous;
    std::filesystem::path folder;
};
