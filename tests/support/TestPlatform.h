#pragma once
// The platform a test or a benchmark runs on, set up in one place: the system and its clock, the
// settings, the drawing device, and the backends the environment names for what the platform
// makes later (sound and music, input, dialogs, drawing, a system made from the environment).
// Remove, or the end of the object, gives back the variables it set and, when it installed the
// recording device, the default drawing device. The system and the settings stay installed:
// objects that outlive a test (the global ones) may still use them.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/recording/RecordingRenderSystem.h"
#include "platform/settings/memory/MemorySettings.h"
#include "platform/system/headless/HeadlessSystem.h"

namespace tw_test {

enum class Video {
    Headless,   // the headless system: a window that is a record, drawing on the recording device
    Offscreen,  // SDL's system on its offscreen driver: real OpenGL, no display
    Sdl,        // SDL's system on the driver SDL_VIDEODRIVER names (the gl tests: offscreen)
};

enum class Clock { Virtual, Real };

enum class Audio {
    Null,  // no sound device
    Sdl,   // SDL's, on the driver SDL_AUDIODRIVER names
    Disk,  // SDL's disk driver, writing the mix to PlatformOptions::diskAudioFile
};

struct PlatformOptions {
    Video video = Video::Headless;
    Clock clock = Clock::Virtual;
    Audio audio = Audio::Null;
    const char* diskAudioFile = nullptr;
    // The headless system's Exit throws platform::ExitRequest in place of ending the process.
    bool interceptExit = true;
    // Settings in memory (TestPlatform::settings); else those the environment names.
    bool memorySettings = true;
    // Drawing on a recording device (TestPlatform::backend) in place of the video's own.
    bool recordingDevice = false;
    // The headless input's joysticks ("name;name"); none when null.
    const char* joysticks = nullptr;
};

class TestPlatform {
public:
    TestPlatform() = default;
    explicit TestPlatform(const PlatformOptions& options) { Install(options); }
    ~TestPlatform() { Remove(); }
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    // Installs a fresh platform; what an earlier Install set is given back first.
    void Install(const PlatformOptions& options = {});
    void Remove();

    // Owned by the platform; null when not asked for (headless: only with Video::Headless).
    platform::HeadlessSystem* headless = nullptr;
    platform::MemorySettings* settings = nullptr;
    std::shared_ptr<platform::RecordingBackend> backend;

private:
    void Set(const char* name, const char* value);

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;  // the variables' earlier values
    bool installed_ = false;
};

}  // namespace tw_test
