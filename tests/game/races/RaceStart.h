/*
 * Each test gets a fresh game from SetUp and then calls StartRace to put a race board in place.
 * The environment, installed system, settings and render factory are process-wide, so they are in
 * place before the game is constructed. The working directory moves to a folder linked to the
 * sample data and is put back afterwards. The system pointer, recording backend and player records
 * stay reachable so that a test can inspect them.
 */
#pragma once
// The game started straight into a race: a GameApp on the headless backends and the recording
// device, over the generated sample data.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/RegistryKey.h"
#include "engine/gadget/GadgetManager.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/courses/RaceBoard.h"
#include "platform/render/recording/RecordingRenderSystem.h"
#include "platform/settings/memory/MemorySettings.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "shell/app/GameApp.h"
#include "tests/game/races/DirectStartGame.h"

class RaceStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        setenv("TUMBLEWICK_VIDEO", "headless", 1);
        setenv("TUMBLEWICK_AUDIO", "null", 1);
        if (const char* names = Joysticks())
            setenv("TUMBLEWICK_JOYSTICKS", names, 1);
        else
            unsetenv("TUMBLEWICK_JOYSTICKS");
        // The raw pointer stays for the tests to use, but InstallSystem takes ownership below, so
        // nothing here may delete it.
        system = new platform::HeadlessSystem(true);
        system->InterceptExit(true);
        platform::InstallSystem(std::unique_ptr<platform::System>(system));
        platform::Settings::Install(std::make_unique<platform::MemorySettings>());
        backend = std::make_shared<platform::RecordingBackend>();
        // The factory captures this, so TearDown must clear it before the fixture dies. Every
        // render system it makes shares the one backend.
        platform::SetRenderSystemFactory([this] { return std::make_unique<platform::RecordingRenderSystem>(backend); });

        const fs::path data = fs::path(TW_BINARY_DIR) / "data";
        folder = LinkSampleData(data, "tw-race");
        ASSERT_FALSE(folder.empty()) << "no sample data in " << data << ": run scripts/data";
        previous = fs::current_path();
        fs::current_path(folder);

        game = std::make_unique<DirectStartGame>();
        game->registryKey->SetPath(game->registrySubKey);
        game->Initialize(nullptr, "tumblewick");
    }

    void TearDown() override
    {
        // The game goes first, while the folder and working directory it was started in still
        // exist.
        game.reset();
        unsetenv("TUMBLEWICK_JOYSTICKS");
        platform::SetRenderSystemFactory(nullptr);
        std::filesystem::current_path(previous);
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    // A tournament race at NORMAL for player 1 alone, listed with the gadget manager.
    Board& StartRace(int race, int playerCount = 1)
    {
        game->difficulty = GameApp::Normal;
        game->practice = false;
        game->untimed = false;
        game->raceIndex = race;
        // With playerCount 2, records 0 and 1 become active and the rest inactive. Each call
        // rewrites every record, so an earlier count leaves nothing behind.
        for (int i = 0; i < GameApp::PlayerCount; ++i)
            game->playerRecords[i].inactive = i >= playerCount;
        board = ListRaceBoard(*game, race);
        return *board;
    }

    // The headless joysticks the game finds at start ("name;name"), or none.
    virtual const char* Joysticks() const { return nullptr; }

    Ball* PlayerBall(int i = 0) { return game->playerRecords[i].ball; }

    platform::HeadlessSystem* system = nullptr;
    std::shared_ptr<platform::RecordingBackend> backend;
    std::unique_ptr<DirectStartGame> game;
    Board* board = nullptr;  // owned by the gadget manager
    std::filesystem::path folder;
    std::filesystem::path previous;
};
