#pragma once

// What every harness needs: its input as a file (the readers take paths), a headless system
// that starts afresh for each input (so recorded message boxes do not pile up), and an
// engine Graphics over the recording device.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BuildPaths.h"
#include "engine/graphics/Graphics.h"
#include "tests/support/TestPlatform.h"

namespace fuzz {

// This process's scratch folder.
inline const std::string& Scratch()
{
    static const std::string folder = [] {
        const std::string path = std::filesystem::temp_directory_path().string() + "/tw-fuzz-" + std::to_string(getpid());
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// The generated sample data: the folder TUMBLEWICK_DATA names, else the build tree's own.
inline std::filesystem::path SampleData()
{
    static const std::filesystem::path data = [] {
        const char* named = std::getenv("TUMBLEWICK_DATA");
        const std::filesystem::path found = named && *named ? std::filesystem::path(named) : std::filesystem::path(TW_BINARY_DIR "/data");
        if (!std::filesystem::is_directory(found))
            __builtin_trap();  // no sample data: scripts/data
        return found;
    }();
    return data;
}

// Writes the input as the file relative (below the scratch folder); returns its path.
inline std::string InputFile(const uint8_t* data, size_t size, const std::string& relative)
{
    const std::string path = Scratch() + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

// A fresh headless system whose fatal ends come back as platform::ExitRequest.
inline void FreshHeadlessSystem()
{
    // Kept for the whole run, and never taken down at exit, after the objects it set.
    static auto& testPlatform = *new tw_test::TestPlatform;
    testPlatform.Install();
}

// One Graphics for the whole run, on a recording device that keeps no call log.
inline Graphics& SharedGraphics()
{
    static Graphics* graphics = [] {
        static auto& testPlatform = *new tw_test::TestPlatform({.recordingDevice = true});
        testPlatform.backend->logCalls = false;
        auto* made = new Graphics(nullptr);
        made->Initialize(nullptr, 800, 600, false);
        return made;
    }();
    return *graphics;
}

} // namespace fuzz
