/*
 * Gives audio tests an installed headless platform, an App and a folder of their own. The app's
 * registry key is swapped for one that works on the fixture's settings, so a test can plant a
 * value before the code under test reads it and look up what was stored afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/core/RegistryKey.h"
#include "platform/settings/memory/MemorySettings.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPlatform.h"

// A headless system, an App whose settings live in memory, and a scratch folder.
class AudioFixture : public ::testing::Test {
protected:
    static constexpr const char* KeyPath = "SOFTWARE\\Quorvane\\AudioTest";

    void SetUp() override
    {
        testPlatform.Install();
        headless = testPlatform.headless;
        app = std::make_unique<App>();
        // The app holds this key by plain pointer, so the old one must be deleted before it is
        // replaced.
        delete app->registryKey;
        app->registryKey = new RegistryKey(&settings);
        app->registryKey->SetPath("Quorvane\\AudioTest");
        folder = tw_test::NewTemporaryFolder("audio");
    }

    void TearDown() override
    {
        std::string command = "rm -rf '" + folder + "'";
        (void)std::system(command.c_str());
    }

    std::string PathOf(const std::string& name) const { return folder + "/" + name; }

    void PutFloat(const char* name, float value)
    {
        settings.Put(platform::SettingsScope::User, KeyPath, name, platform::ValueType::Binary, &value, 4);
    }

    const platform::MemorySettings::Value* Stored(const char* name) const
    {
        return settings.Find(platform::SettingsScope::User, KeyPath, name);
    }

    tw_test::TestPlatform testPlatform;
    // Declared before app and so destroyed after it: the app's key points here.
    platform::MemorySettings settings;
    platform::HeadlessSystem* headless = nullptr;
    std::unique_ptr<App> app;
    std::string folder;
};
