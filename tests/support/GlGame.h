#pragma once
// The whole game on the real OpenGL device of an offscreen window, its resources loaded at
// once, running in a scratch folder that links the sample data; frames are read back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/RegistryKey.h"
#include "engine/graphics/Graphics.h"
#include "platform/render/RenderDevice.h"
#include "tests/support/DirectStartGame.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/AppFrame.h"
#include "BuildPaths.h"

class GlGame {
public:
    // Check game afterwards: null when the sample data or the device is missing. A window
    // size of 0 keeps the game's own.
    explicit GlGame(const char* prefix, int windowWidth = 0, int windowHeight = 0)
    {
        testPlatform.Install({.video = tw_test::Video::Sdl, .clock = tw_test::Clock::Real});
        const std::filesystem::path data = std::filesystem::path(TW_BINARY_DIR) / "data";
        folder = LinkSampleData(data, prefix);
        if (folder.empty()) {
            ADD_FAILURE() << "no sample data in " << data;
            return;
        }
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        game = std::make_unique<DirectStartGame>();
        game->registryKey->SetPath(game->registrySubKey);
        game->fullscreen = false;
        if (windowWidth > 0 && windowHeight > 0) {
            game->windowWidth = windowWidth;
            game->windowHeight = windowHeight;
        }
        game->Initialize(nullptr, "tumblewick");
        if (!game->graphics || !game->graphics->device) {
            ADD_FAILURE() << "no OpenGL device";
            game.reset();
        }
    }

    ~GlGame()
    {
        game.reset();
        if (!folder.empty()) {
            std::filesystem::current_path(previous);
            std::filesystem::remove_all(folder);
        }
    }

    GlGame(const GlGame&) = delete;
    GlGame& operator=(const GlGame&) = delete;

    // Draws one frame of every live gadget and reads it back.
    platform::FrameImage Frame() { return DrawAndReadFrame(*game); }

    tw_test::TestPlatform testPlatform;
    std::unique_ptr<DirectStartGame> game;
    std::filesystem::path folder;
    std::filesystem::path previous;
};
