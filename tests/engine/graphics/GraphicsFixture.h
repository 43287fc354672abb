/*
 * Sets up an App and, once Start is called, a Graphics whose render system records into a shared
 * backend that tests can read. SetUp installs the platform and the render system factory before
 * either is created, and TearDown takes them apart in the opposite order. The app knows the
 * Graphics only between LinkApp and UnlinkApp, and only then can its reset hook restore the mirror
 * state.
 */
#pragma once
// A Graphics on the recording device, with a headless system (message boxes recorded), settings
// in memory and a temporary current folder for picture files.

#include "content/writers/ImageWriter.h"
#include "engine/app/App.h"
#include "engine/core/RegistryKey.h"
#include "engine/graphics/Graphics.h"
#include "platform/render/recording/RecordingRenderSystem.h"
#include "platform/settings/memory/MemorySettings.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

// The game re-applies its mirror state after a device reset; this app does the same.
class GraphicsTestApp : public App {
public:
    void OnDeviceReset() override {
        ++deviceResets;
        if (mirrorOnReset && graphics) {
            graphics->mirror = true;
            graphics->ApplyCullMode();
        }
    }
    int deviceResets = 0;
    bool mirrorOnReset = false;
};

class GraphicsFixture : public ::testing::Test {
protected:
    static constexpr const char* kKeyPath = "Quorvane\\Tumblewick";

    void SetUp() override {
        testPlatform.Install();
        system_ = testPlatform.headless;
        settings_ = testPlatform.settings;
        // Shared with each render system the factory makes, so the recording can still be read
        // after the Graphics is gone.
        backend = std::make_shared<platform::RecordingBackend>();
        platform::SetRenderSystemFactory([this]() -> std::unique_ptr<platform::RenderSystem> {
            // Read when the factory is called, so a test can set the flag after SetUp, as long as
            // it does so before Start.
            if (noRenderSystem) return nullptr;
            return std::make_unique<platform::RecordingRenderSystem>(backend);
        });
        folder_ = tw_test::NewTemporaryFolder("graphics");
        previous_ = std::filesystem::current_path();
        // The current folder belongs to the whole process, so TearDown has to put the old one back
        // before it deletes this one.
        std::filesystem::current_path(folder_);
        app = std::make_unique<GraphicsTestApp>();
        app->registryKey->SetPath(kKeyPath);
        app->windowWidth = 1024;
        app->windowHeight = 768;
        app->SetLogicalResolution(800, 600);
    }

    void TearDown() override {
        // The app only borrows this pointer, so it is cleared before the Graphics goes. The
        // Graphics in turn goes before the app it was built with.
        if (app) app->graphics = nullptr;
        graphics.reset();
        app.reset();
        platform::SetRenderSystemFactory({});
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    // Creates and initialises the Graphics (windowed 1024 x 768 unless told otherwise).
    void Start(bool fullscreen = false) {
        graphics = std::make_unique<Graphics>(app.get());
        graphics->Initialize(nullptr, app->windowWidth, app->windowHeight, fullscreen);
    }

    // Lets the test app reach the graphics for its reset hook without owning it.
    void LinkApp() { app->graphics = graphics.get(); }
    void UnlinkApp() { app->graphics = nullptr; }

    void WritePicture(const std::string& path, int width, int height, bool alpha, uint32_t rgba = 0xff8040ffu) {
        // A bare file name has no parent folder, so "." takes the place of the empty path;
        // "a/b.png" creates "a".
        std::filesystem::create_directories(std::filesystem::path(path).parent_path().empty()
                                                ? std::filesystem::path(".")
                                                : std::filesystem::path(path).parent_path());
        content::Image image(width, height, rgba);
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(content::WritePng(path, image, alpha));
    }

    const std::vector<std::pair<std::string, std::string>>& Boxes() const { return system_->MessageBoxes(); }

    tw_test::TestPlatform testPlatform;
    std::shared_ptr<platform::RecordingBackend> backend;
    std::unique_ptr<GraphicsTestApp> app;
    std::unique_ptr<Graphics> graphics;
    bool noRenderSystem = false;
    platform::HeadlessSystem* system_ = nullptr;
    platform::MemorySettings* settings_ = nullptr;
    std::string folder_;
    std::filesystem::path previous_;
};
