#include "platform/settings/Settings.h"
#include "platform/settings/memory/MemorySettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::SettingsScope;
using platform::ValueType;

constexpr const char* KeyPath = "SOFTWARE\\Quorvane\\Tumblewick";

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FileSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tw-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }
    std::string root;
};

TEST_F(FileSettingsTest, ValuesKeepTypeBytesAndNameAcrossSessions)
{
    auto settings = platform::CreateFileSettings(root + "/user", "");
    EXPECT_EQ(settings->OpenKey(SettingsScope::User, KeyPath), nullptr);  // missing until created
    ASSERT_TRUE(settings->CreateKey(SettingsScope::User, KeyPath));
    const std::string file = root + "/user/Quorvane/Tumblewick/settings.txt";
    EXPECT_TRUE(fs::exists(file));
    {
        auto key = settings->OpenKey(SettingsScope::User, KeyPath);
        ASSERT_TRUE(key);
        const int32_t width = 1024;
        const float volume = 0.8f;
        const uint8_t flag = 1;
        const uint8_t odd[] = {0, '\n', '%', 0xff};
        EXPECT_TRUE(key->Set("Screen Width", ValueType::WholeNumber, &width, 4));
        EXPECT_TRUE(key->Set("Music Volume", ValueType::Binary, &volume, 4));
        EXPECT_TRUE(key->Set("Fullscreen", ValueType::Binary, &flag, 1));
        EXPECT_TRUE(key->Set("Odd %name\twith\ncontrols ", ValueType::Binary, odd, sizeof odd));
        EXPECT_TRUE(key->Set("Empty", ValueType::Text, nullptr, 0));
        EXPECT_TRUE(key->Set("screen width", ValueType::WholeNumber, &width, 4));  // same value, other case
    }  // closing writes the file
    EXPECT_FALSE(fs::exists(file + ".tmp"));

    auto key = settings->OpenKey(SettingsScope::User, "software/QUORVANE/tumblewick");
    ASSERT_TRUE(key);
    ValueType type;
    uint32_t size;
    ASSERT_TRUE(key->ValueInfo("SCREEN WIDTH", &type, &size));
    EXPECT_EQ(type, ValueType::WholeNumber);
    EXPECT_EQ(size, 4u);
    int32_t width = 0;
    EXPECT_TRUE(key->Query("screen width", &width, 4));
    EXPECT_EQ(width, 1024);
    float volume = 0;
    EXPECT_TRUE(key->Query("Music Volume", &volume, 4));
    EXPECT_EQ(volume, 0.8f);
    uint8_t odd[4] = {};
    EXPECT_TRUE(key->Query("odd %NAME\twith\ncontrols ", odd, 4));
    EXPECT_EQ(odd[1], '\n');
    EXPECT_EQ(odd[3], 0xff);
    EXPECT_TRUE(key->ValueInfo("Empty", &type, &size));
    EXPECT_EQ(size, 0u);
    // the file names each value once, with its first spelling
    const std::string text = ReadText(file);
    EXPECT_NE(text.find("Screen Width"), std::string::npos);
    EXPECT_EQ(text.find("screen width"), std::string::npos);
}

TEST_F(FileSettingsTest, QueryFailsForLongerValuesAndFillsShorterOnes)
{
    // Both backends share their value rules.
    std::unique_ptr<platform::Settings> backends[] = {platform::CreateFileSettings(root, ""),
                                                      std::make_unique<platform::MemorySettings>()};
    for (auto& settings : backends) {
        ASSERT_TRUE(settings->CreateKey(SettingsScope::User, KeyPath));
        auto key = settings->OpenKey(SettingsScope::User, KeyPath);
        ASSERT_TRUE(key);
        const uint8_t five[5] = {1, 2, 3, 4, 5};
        key->Set("Texture Quality", ValueType::Binary, five, 5);
        key->Set("BestTime", ValueType::Binary, five, 2);
        uint8_t buffer[4] = {9, 9, 9, 9};
        uint32_t stored = 0;
        EXPECT_FALSE(key->Query("Texture Quality", buffer, 4, &stored));
        EXPECT_EQ(stored, 5u);
        EXPECT_EQ(buffer[0], 9);  // untouched
        EXPECT_TRUE(key->Query("BestTime", buffer, 4));
        EXPECT_EQ(buffer[0], 1);
        EXPECT_EQ(buffer[2], 9);  // bytes past a shorter value stay as they were
        EXPECT_FALSE(key->Query("Missing", buffer, 4));
        EXPECT_FALSE(key->Set("", ValueType::Binary, five, 1));  // a file could not name it
        EXPECT_FALSE(key->ValueInfo("", nullptr, nullptr));
    }
}

TEST_F(FileSettingsTest, DamagedLinesAreSkipped)
{
    const std::string folder = root + "/Quorvane/Tumblewick";
    fs::create_directories(folder);
    std::ofstream(folder + "/settings.txt") << "# comment\n"
                                               "dword 00040000 Screen Width\r\n"
                                               "dword 0004zz Bad Hex\n"
                                               "binary 123 Odd Digits\n"
                                               "nonsense\n"
                                               "wibble 01 Unknown Type\n"
                                               "binary 01 Bad %Z escape\n"
                                               "7 0a0b Other Type\n"
                                               "binary 02 Fullscreen\n"
                                               "binary 01 FULLSCREEN\n";
    auto settings = platform::CreateFileSettings(root, "");
    auto key = settings->OpenKey(SettingsScope::User, KeyPath);
    ASSERT_TRUE(key);
    int32_t width = 0;
    EXPECT_TRUE(key->Query("Screen Width", &width, 4));
    EXPECT_EQ(width, 1024);
    for (const char* bad : {"Bad Hex", "Odd Digits", "Unknown Type", "Bad %Z escape"})
        EXPECT_FALSE(key->ValueInfo(bad, nullptr, nullptr)) << bad;
    ValueType type;
    uint32_t size;
    EXPECT_TRUE(key->ValueInfo("Other Type", &type, &size));
    EXPECT_EQ(static_cast<uint32_t>(type), 7u);
    uint8_t flag = 0;
    EXPECT_TRUE(key->Query("fullscreen", &flag, 1));
    EXPECT_EQ(flag, 1);  // the later line wins
}

TEST_F(FileSettingsTest, GarbageFilesStillOpenAndAreRewrittenSound)
{
    const std::string folder = root + "/Quorvane/Tumblewick";
    fs::create_directories(folder);
    uint32_t state = 99;
    auto settings = platform::CreateFileSettings(root, "");
    for (int round = 0; round < 30; ++round) {
        std::string garbage;
        for (int i = 0; i < 400; ++i) {
            state = state * 1103515245u + 12345u;
            const char alphabet[] = "binary dword text 0123456789abcdef%\n\r -#Zz\0";
            garbage += alphabet[(state >> 8) % (sizeof alphabet - 1)];
        }
        std::ofstream(folder + "/settings.txt", std::ios::binary) << garbage;
        {
            auto key = settings->OpenKey(SettingsScope::User, KeyPath);
            ASSERT_TRUE(key);
            const int32_t value = round;
            key->Set("Round", ValueType::WholeNumber, &value, 4);
        }
        auto key = settings->OpenKey(SettingsScope::User, KeyPath);
        int32_t value = -1;
        EXPECT_TRUE(key->Query("round", &value, 4));
        EXPECT_EQ(value, round);
    }
}

TEST_F(FileSettingsTest, ScopesAndUnsafeKeyPaths)
{
    auto noMachine = platform::CreateFileSettings(root + "/user", "");
    EXPECT_FALSE(noMachine->CreateKey(SettingsScope::Machine, KeyPath));
    EXPECT_EQ(noMachine->OpenKey(SettingsScope::Machine, KeyPath), nullptr);

    auto settings = platform::CreateFileSettings(root + "/user", root + "/machine");
    EXPECT_EQ(settings->OpenKey(SettingsScope::Machine, KeyPath), nullptr);  // not there yet
    ASSERT_TRUE(settings->CreateKey(SettingsScope::Machine, KeyPath));
    auto key = settings->OpenKey(SettingsScope::Machine, KeyPath);
    ASSERT_TRUE(key);
    key->Set("SafeMode", ValueType::Binary, "\1", 1);
    key.reset();
    EXPECT_TRUE(fs::exists(root + "/machine/Quorvane/Tumblewick/settings.txt"));
    EXPECT_FALSE(fs::exists(root + "/user/Quorvane"));

    for (const char* unsafe : {"SOFTWARE\\..\\..\\etc", "..", "SOFTWARE", "", "a\\.\\b"})
        EXPECT_FALSE(settings->CreateKey(SettingsScope::User, unsafe)) << unsafe;
    EXPECT_FALSE(fs::exists(root + "/etc"));
}

TEST_F(FileSettingsTest, EnvironmentChoosesRootsAndBackend)
{
    setenv("XDG_CONFIG_HOME", (root + "/xdg").c_str(), 1);
    setenv("TUMBLEWICK_MACHINE_SETTINGS", (root + "/site").c_str(), 1);
    unsetenv("TUMBLEWICK_SETTINGS");
    auto settings = platform::CreateSettingsFromEnvironment();
    EXPECT_TRUE(settings->CreateKey(SettingsScope::User, KeyPath));
    EXPECT_TRUE(settings->CreateKey(SettingsScope::Machine, KeyPath));
    EXPECT_TRUE(fs::exists(root + "/xdg/Quorvane/Tumblewick/settings.txt"));
    EXPECT_TRUE(fs::exists(root + "/site/Quorvane/Tumblewick/settings.txt"));

    setenv("TUMBLEWICK_SETTINGS", "memory", 1);
    auto memory = platform::CreateSettingsFromEnvironment();
    EXPECT_NE(dynamic_cast<platform::MemorySettings*>(memory.get()), nullptr);
    unsetenv("TUMBLEWICK_SETTINGS");
    unsetenv("TUMBLEWICK_MACHINE_SETTINGS");
    unsetenv("XDG_CONFIG_HOME");
}

TEST(MemorySettings, ReadOnlyScopesCannotBeOpenedOrCreated)
{
    platform::MemorySettings settings;
    EXPECT_FALSE(settings.CreateKey(SettingsScope::Machine, KeyPath));
    settings.Put(SettingsScope::Machine, KeyPath, "Fullscreen", ValueType::Binary, "\1", 1);
    EXPECT_EQ(settings.OpenKey(SettingsScope::Machine, KeyPath), nullptr);  // exists, but not writable
    settings.SetWritable(SettingsScope::Machine, true);
    auto key = settings.OpenKey(SettingsScope::Machine, KeyPath);
    ASSERT_TRUE(key);
    key->Set("fullscreen", ValueType::Binary, "\0", 1);
    const auto* value = settings.Find(SettingsScope::Machine, KeyPath, "FULLSCREEN");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->name, "Fullscreen");
    EXPECT_EQ(value->bytes, std::vector<uint8_t>{0});
}

} // namespace
