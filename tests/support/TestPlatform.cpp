/*
 * Puts a test platform in place and takes it back. Install sends each environment variable through
 * Set, which logs the earlier value, and makes the system last, once variables, settings and
 * drawing factory are ready; Remove replays the log and drops the pointers.
 */
#include "tests/support/TestPlatform.h"

#include <cstdlib>

#include "platform/system/System.h"

namespace tw_test {

void TestPlatform::Install(const PlatformOptions& options)
{
    Remove();
    installed_ = true;
    const char* const video[] = {"headless", "offscreen", "sdl"};
    Set("TUMBLEWICK_VIDEO", video[static_cast<int>(options.video)]);
    Set("TUMBLEWICK_CLOCK", options.clock == Clock::Virtual ? "virtual" : "real");
    Set("TUMBLEWICK_AUDIO", options.audio == Audio::Null ? "null" : "sdl");
    if (options.audio == Audio::Disk) {
        Set("SDL_AUDIODRIVER", "disk");
        Set("SDL_DISKAUDIOFILE", options.diskAudioFile);
    }
    // The input follows the video; no session script reaches a system made from the environment.
    Set("TUMBLEWICK_INPUT", nullptr);
    Set("TUMBLEWICK_SCRIPT", nullptr);
    Set("TUMBLEWICK_JOYSTICKS", options.joysticks);

    if (options.memorySettings) {
        auto memory = std::make_unique<platform::MemorySettings>();
        settings = memory.get();
        platform::Settings::Install(std::move(memory));
    }
    if (options.recordingDevice) {
        backend = std::make_shared<platform::RecordingBackend>();
        platform::SetRenderSystemFactory([recording = backend]() -> std::unique_ptr<platform::RenderSystem> {
            return std::make_unique<platform::RecordingRenderSystem>(recording);
        });
    }
    if (options.video == Video::Headless) {
        auto system = std::make_unique<platform::HeadlessSystem>(options.clock == Clock::Virtual);
        system->InterceptExit(options.interceptExit);
        // Taken before the move, which leaves the unique_ptr empty.
        headless = system.get();
        platform::InstallSystem(std::move(system));
    } else {
        platform::InstallSystem(platform::CreateSystem());
    }
}

void TestPlatform::Remove()
{
    if (!installed_)
        return;
    installed_ = false;
    if (backend)
        platform::SetRenderSystemFactory(nullptr);
    // Newest first, so a variable set twice ends at its oldest value: logged as x, then y, it is
    // written back as y, then x.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second)
            setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            unsetenv(it->first.c_str());
    }
    saved_.clear();
    headless = nullptr;
    settings = nullptr;
    backend.reset();
}

void TestPlatform::Set(const char* name, const char* value)
{
    const char* before = std::getenv(name);
    // nullopt records an unset variable, as distinct from an empty one, so that Remove unsets it
    // again. The copy comes before setenv, which may invalidate the pointer from getenv.
    saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

}  // namespace tw_test
