#pragma once

// The game for the harnesses that drive it: the headless backends, settings in memory and the
// recording device, in a scratch folder whose entries link the sample data (the folder named by
// TUMBLEWICK_DATA, else the normal build's). One game serves a whole run; each input starts it
// again from the menus.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <strings.h>

#include "engine/core/RegistryKey.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/input/InputSystem.h"
#include "platform/files/DataFolder.h"
#include "platform/input/headless/HeadlessInputDevice.h"
#include "shell/app/GameApp.h"
#include "shell/app/Tournament.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/DirectStartGame.h"
#include "tests/support/TestPlatform.h"

namespace fuzz {

// The folder the game runs in, linking the sample data; made once, and the game's data folder
// from then on (the current folder stays libFuzzer's). Every input's files (the player's DATA
// folder and vertex caches) are the run's own, in the scratch folder, never the user's.
inline const std::filesystem::path& GameFolder()
{
    namespace fs = std::filesystem;
    static const fs::path folder = [] {
        const fs::path data = SampleData();
        const fs::path made = fs::path(Scratch()) / "game";
        fs::remove_all(made);
        fs::create_directories(made);
        for (const auto& entry : fs::directory_iterator(data))
            if (strcasecmp(entry.path().filename().c_str(), "DATA") != 0)
                fs::create_symlink(entry.path(), made / entry.path().filename());
        platform::SetDataFolder(made.string());
        setenv("XDG_DATA_HOME", (fs::path(Scratch()) / "share").c_str(), 1);
        setenv("XDG_CACHE_HOME", (fs::path(Scratch()) / "cache").c_str(), 1);
        return made;
    }();
    return folder;
}

// Update turns, with a draw turn after every drawEvery of them and after the last.
inline void Frames(GameApp& game, int count, int drawEvery = 1)
{
    for (int i = 1; i <= count; ++i) {
        game.Update();
        if (i % drawEvery == 0 || i == count)
            game.Draw();
    }
}

// No game running and no screen listed; every press latch held, as after a choice.
inline void ClearScreens(GameApp& game)
{
    game.StopGame(false);
    GadgetManager& gadgets = *game.gadgetManager;
    for (int i = 0; i < gadgets.gadgets.Count(); ++i)
        static_cast<Gadget*>(gadgets.gadgets.Get(i))->Kill();
    gadgets.exclusive = nullptr;
    // Nothing held down from the input before.
    if (auto* device = dynamic_cast<platform::HeadlessInputDevice*>(game.inputSystem ? game.inputSystem->device.get() : nullptr)) {
        platform::HeadlessInputDevice::State& state = device->Script();
        std::fill(std::begin(state.keys), std::end(state.keys), uint8_t(0));
        state.foreground = true;
        for (platform::HeadlessInputDevice::Joystick& joystick : state.joysticks)
            joystick.state = {};
    }
    game.Update();
    game.currentMenu = nullptr;
    game.backdrop = nullptr;
    game.quit = false;
}

// A game of class Game (a GameApp) on the sample data, started; its settings in memory unless
// others are given.
template <class Game>
std::unique_ptr<Game> StartGame(std::unique_ptr<platform::Settings> settings = nullptr)
{
    GameFolder();
    // Kept for the whole run: the platform outlives every input, and is never taken down at exit.
    static auto& testPlatform = *new tw_test::TestPlatform;
    testPlatform.Install({.recordingDevice = true});
    testPlatform.backend->logCalls = false;
    if (settings)
        platform::Settings::Install(std::move(settings));
    auto game = std::make_unique<Game>();
    game->registryKey->SetPath(game->registrySubKey);
    game->Initialize(nullptr, "tumblewick");
    return game;
}

// The last live gadget of type T, or null.
template <class T>
T* Listed(GameApp& game)
{
    T* found = nullptr;
    for (int i = 0; i < game.gadgetManager->gadgets.Count(); ++i) {
        auto* gadget = static_cast<Gadget*>(game.gadgetManager->gadgets.Get(i));
        if (auto* match = dynamic_cast<T*>(gadget); match && !gadget->killed)
            found = match;
    }
    return found;
}

} // namespace fuzz
