/*
 * Holds the process's one settings backend behind a mutex: Current builds it from the environment
 * when none is held, and Install swaps in another.
 */
#include "platform/settings/Settings.h"

#include "platform/backends/Backends.h"
#include "platform/files/PlayerFolders.h"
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

} // namespace

std::unique_ptr<Settings> CreateSettingsFromEnvironment()
{
    if (ChosenSettings() == SettingsBackend::Memory)
        return std::make_unique<MemorySettings>();
    const char* machine = std::getenv("TUMBLEWICK_MACHINE_SETTINGS");
    return CreateFileSettings(UserFolder("XDG_CONFIG_HOME", ".config"), machine ? machine : "");
}

Settings& Settings::Current()
{
    std::lock_guard<std::mutex> lock(CurrentMutex());
    auto& backend = CurrentBackend();
    if (!backend)
        backend = CreateSettingsFromEnvironment();
    return *backend;
}

// The previous backend is destroyed here, so references from an earlier Current, and memory keys
// opened through it, must no longer be in use. Installing null makes the next Current build one
// from the environment again.
void Settings::Install(std::unique_ptr<Settings> backend)
{
    std::lock_guard<std::mutex> lock(CurrentMutex());
    CurrentBackend() = std::move(backend);
}

} // namespace platform
