/*
 * Gives each test a ready Graphics and the backend that records its output. SetUp goes in order of
 * dependence: the platform, the App, the Graphics built on that App, then the device, camera and
 * projection. TearDown drops the Graphics before the App it points to, while the platform is still
 * there.
 */
#pragma once
// A Graphics on the recording device (headless system, settings in memory), looking at the
// origin from (0, 0, -1000), with the global random generator seeded the same every time.

#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/core/MatrixMath.h"
#include "engine/core/Random.h"
#include "engine/core/RegistryKey.h"
#include "engine/graphics/Graphics.h"
#include "platform/render/recording/RecordingRenderSystem.h"
#include "tests/support/TestPlatform.h"
#include "world/view/Camera.h"

#include <gtest/gtest.h>

#include <memory>

class RecordingGraphicsFixture : public testing::Test {
protected:
    void SetUp() override
    {
        testPlatform.Install({.recordingDevice = true});
        backend = testPlatform.backend;
        app = std::make_unique<App>();
        app->registryKey->SetPath("Quorvane\\Tumblewick");
        graphics = std::make_unique<Graphics>(app.get());
        graphics->Initialize(nullptr, 800, 600, false);
        // A failed assertion leaves SetUp here, so the camera and projection are not set without a
        // device.
        ASSERT_TRUE(graphics->device);
        camera.SetTarget(0, 0, 0);
        camera.SetPosition(0, 0, -1000);
        graphics->SetCamera(&camera);
        graphics->SetProjection(10, 5000);
        graphics->SetWorld(nullptr);
        GlobalObjects::TheRandom().Seed(99);
    }

    void TearDown() override
    {
        graphics.reset();
        app.reset();
    }

    tw_test::TestPlatform testPlatform;
    std::shared_ptr<platform::RecordingBackend> backend;
    std::unique_ptr<App> app;
    std::unique_ptr<Graphics> graphics;
    // The Graphics is given this member's address; TearDown destroys the Graphics before the
    // camera goes.
    Camera camera;
};
