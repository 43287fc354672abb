#pragma once
// A game of class Game on the headless backends and the recording device, started in a scratch
// folder that links the generated sample data and holds its player's folders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/RegistryKey.h"
#include "tests/support/DirectStartGame.h"
#include "tests/support/PlayerDataFolder.h"
#include "tests/support/TestPlatform.h"
#include "BuildPaths.h"

template <class Game>
class SampleDataGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path data = fs::path(TW_BINARY_DIR) / "data";
        folder = LinkSampleData(data, "tw-game");
        ASSERT_FALSE(folder.empty()) << "no sample data in " << data << ": run scripts/data";
        playerData = PlayerDataFolderIn(folder);
        previous = fs::current_path();
        fs::current_path(folder);

        testPlatform.Install(Platform());
        system = testPlatform.headless;
        backend = testPlatform.backend;
        game = std::make_unique<Game>();
        game->registryKey->SetPath(game->registrySubKey);
        game->Initialize(nullptr, "tumblewick");
    }

    void TearDown() override
    {
        game.reset();
        std::filesystem::current_path(previous);
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    // The platform the game runs on, asked for in the game's folder just before the game is made.
    virtual tw_test::PlatformOptions Platform() { return {.recordingDevice = true, .joysticks = Joysticks()}; }

    // The headless joysticks the game finds at start ("name;name"), or none.
    virtual const char* Joysticks() const { return nullptr; }

    tw_test::TestPlatform testPlatform;
    platform::HeadlessSystem* system = nullptr;
    std::shared_ptr<platform::RecordingBackend> backend;
    std::unique_ptr<Game> game;
    std::filesystem::path folder;
    std::filesystem::path playerData;  // the game's DATA folder
    std::filesystem::path previous;
};
