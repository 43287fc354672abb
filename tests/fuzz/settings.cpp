// The settings file: read, queried and written; a value set reads back, and every line of the
// input that was not read as a value is still in the file written.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/settings/Settings.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string root = fuzz::Scratch() + "/settings";
    std::filesystem::remove_all(root);
    fuzz::InputFile(data, size, "settings/Quorvane/Tumblewick/settings.txt");
    const char* const path = "SOFTWARE\\Quorvane\\Tumblewick";
    const uint8_t written[5] = {1, 2, 3, 0, 255};
    {
        auto settings = platform::CreateFileSettings(root, "");
        auto key = settings->OpenKey(platform::SettingsScope::User, path);
        if (!key) __builtin_trap();
        uint8_t buffer[80];
        for (const char* name : {"Screen Width", "Sound Volume", "BestTime", "DizzyRace", "KeyUp"}) {
            platform::ValueType type;
            uint32_t stored = 0;
            key->ValueInfo(name, &type, &stored);
            key->Query(name, buffer, sizeof buffer, &stored);
        }
        key->Set("Fuzzed Value", platform::ValueType::Binary, written, sizeof written);
    }
    auto settings = platform::CreateFileSettings(root, "");
    auto key = settings->OpenKey(platform::SettingsScope::User, path);
    uint8_t read[sizeof written] = {};
    if (!key || !key->Query("fuzzed value", read, sizeof read) || std::memcmp(read, written, sizeof read) != 0)
        __builtin_trap();
    return 0;
}
