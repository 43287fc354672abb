#pragma once
// The engine's Graphics on an offscreen window (SDL's offscreen OpenGL, or the recording device
// without its log), working in a scratch folder of its own, for the drawing benchmarks.

#include "engine/app/App.h"
#include "engine/graphics/Graphics.h"
#include "platform/system/System.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPlatform.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace graphics_bench {

struct OffscreenGraphics {
    tw_test::TestPlatform testPlatform;
    std::filesystem::path previous;
    std::string folder;
    std::unique_ptr<App> app;
    std::unique_ptr<Graphics> graphics;

    // recording: the recording device without its log, to count the engine's own work.
    bool Open(int width, int height, bool recording = false)
    {
        folder = tw_test::NewTemporaryFolder("bench-graphics");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        testPlatform.Install({.video = tw_test::Video::Offscreen, .clock = tw_test::Clock::Real, .recordingDevice = recording});
        if (recording)
            testPlatform.backend->logCalls = false;
        platform::WindowDesc desc;
        desc.title = "bench";
        desc.width = width;
        desc.height = height;
        if (!platform::CurrentSystem().CreateMainWindow(desc))
            return false;
        app = std::make_unique<App>();
        app->windowWidth = width;
        app->windowHeight = height;
        app->SetLogicalResolution(800, 600);
        graphics = std::make_unique<Graphics>(app.get());
        graphics->Initialize(platform::CurrentSystem().NativeWindow(), width, height, false);
        return graphics->device != nullptr;
    }

    // Whatever holds the graphics' textures and meshes goes first.
    ~OffscreenGraphics()
    {
        graphics.reset();
        app.reset();
        platform::CurrentSystem().DestroyMainWindow();
        if (!previous.empty())
            std::filesystem::current_path(previous);
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
};

}  // namespace graphics_bench
