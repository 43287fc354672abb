#include "platform/settings/Settings.h"

#include "platform/backends/Backends.h"
#include "platform/settings/memory/MemorySettings.h"

#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

std::mutex& CurrentMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<Settings>& CurrentBackend()
{
    static std::unique_ptr<Settings> backend;
    return backend;
}

std::string UserRootFromEnvironment()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return config;
    // A relative folder would name a place below wherever the game was started: as unset.
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config";
    return {};
}

} // namespace

std::unique_ptr<Settings> CreateSettingsFromEnvironment()
{
    if (ChosenSettings() == SettingsBackend::Memory)
        return std::make_unique<MemorySettings>();
    const char* machine = std::getenv("TUMBLEWICK_MACHINE_SETTINGS");
    return CreateFileSettings(UserRootFromEnvironment(), machine ? machine : "");
}

Settings& Settings::Current()
{
    std::lock_guard<std::mutex> lock(CurrentMutex());
    auto& backend = CurrentBackend();
    if (!backend)
        backend = CreateSettingsFromEnvironment();
    return *backend;
}

void Settings::Install(std::unique_ptr<Settings> backend)
{
    std::lock_guard<std::mutex> lock(CurrentMutex());
    CurrentBackend() = std::move(backend);
}

} // namespace platform
