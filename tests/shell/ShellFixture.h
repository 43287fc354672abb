/*
 * Gives each shell test a real game object over headless systems, in-memory settings and a
 * temporary folder, and takes it all down again. SetUp installs the platform and changes into the
 * folder before a game exists; the test then calls Build or Start, and TearDown destroys the game
 * before the folder goes. Values meant for loading are planted with Put before the game reads
 * them.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/RegistryKey.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/input/InputSystem.h"
#include "platform/input/headless/HeadlessInputDevice.h"
#include "shell/app/GameApp.h"
#include "tests/support/PlayerDataFolder.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPlatform.h"

// A GameApp over headless systems and the recording device, in an empty folder of its own that
// also holds its player's DATA folder.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        testPlatform.Install({.recordingDevice = true});
        system = testPlatform.headless;
        settings = testPlatform.settings;
        backend = testPlatform.backend;
        folder = tw_test::NewTemporaryFolder("shell");
        KeepPlayerFoldersIn(folder);
        playerData = PlayerDataFolderIn(folder);
        // Remembered before the change, since the working directory belongs to the whole process
        // and outlasts this test.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }

    void TearDown() override
    {
        // The game goes first, while the folder and the platform it may still write to are there.
        // The working directory is then moved out of the folder before that is deleted.
        game.reset();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }

    // The game built but not initialised: its settings key is ready.
    GameApp& Build()
    {
        // The new game is constructed before the old one is destroyed. A test that needs the first
        // one's closing writes in place calls game.reset() itself.
        game = std::make_unique<GameApp>();
        game->registryKey->SetPath(game->registrySubKey);
        return *game;
    }

    // Builds and also initialises the game, which opens the loading screen and sets up the
    // controllers.
    GameApp& Start()
    {
        Build();
        game->Initialize(nullptr, "tumblewick");
        return *game;
    }

    // Plants a value in the game's key.
    void Put(const char* name, platform::ValueType type, const void* data, uint32_t size)
    {
        RegistryKey key;
        key.SetPath("Quorvane\\Tumblewick");
        // A failed ASSERT leaves only this helper, not the calling test, and it compiles only in
        // functions returning void.
        ASSERT_TRUE(key.Open());
        key.SetValue(name, type, data, size);
        key.Close();
    }
    void PutText(const char* name, const std::string& text)
    {
        // The stored size includes the closing zero, so an empty text takes one byte.
        Put(name, platform::ValueType::Text, text.c_str(), static_cast<uint32_t>(text.size() + 1));
    }

    platform::HeadlessInputDevice& Input()
    {
        // The cast is unchecked; it holds because SetUp installs the headless platform, whose
        // input device is of this type.
        return static_cast<platform::HeadlessInputDevice&>(*game->inputSystem->device);
    }

    // Declared before the game, so it is destroyed after it. The plain pointers below refer to
    // objects it provides and are not deleted here.
    tw_test::TestPlatform testPlatform;
    platform::HeadlessSystem* system = nullptr;
    platform::MemorySettings* settings = nullptr;
    std::shared_ptr<platform::RecordingBackend> backend;
    std::unique_ptr<GameApp> game;
    std::filesystem::path folder;
    std::filesystem::path playerData;  // the game's DATA folder
    std::filesystem::path previous;
};
