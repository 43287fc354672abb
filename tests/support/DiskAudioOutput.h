#pragma once

// The file SDL's disk audio driver writes the mix to (16-bit stereo at 44100 Hz), used as the
// clock of a test that listens to it: waiting for so many milliseconds of output, not of wall
// time, keeps each stretch of sound as long however slowly a loaded machine runs the audio thread.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

namespace tw_test {

class DiskAudioOutput {
public:
    explicit DiskAudioOutput(std::string file) : file_(std::move(file)) {}

    // Waits until ms more of the mix have been written, counted from the call or from the end
    // of the last wait, whichever is later; false when the bound passes first.
    bool Wait(int ms, std::chrono::seconds bound = std::chrono::seconds(60))
    {
        mark_ = std::max(mark_, Frames()) + std::uintmax_t(ms) * kRate / 1000;
        return WaitForFrames(mark_, bound);
    }

    // Frames (1/44100 s each) written so far.
    std::uintmax_t Frames() const { return Written() / kFrameBytes; }

    // Waits until the mix holds frames frames in all, so that a caller stepping a game at a
    // fixed rate stays in step with the output; false when the bound passes first.
    bool WaitForFrames(std::uintmax_t frames, std::chrono::seconds bound = std::chrono::seconds(60)) const
    {
        const auto end = std::chrono::steady_clock::now() + bound;
        while (Frames() < frames) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    static constexpr std::uintmax_t kRate = 44100;
    static constexpr std::uintmax_t kFrameBytes = 4;

    std::uintmax_t Written() const
    {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file_, error);
        return error ? 0 : size;
    }

    std::string file_;
    std::uintmax_t mark_ = 0;  // frames
};

}  // namespace tw_test
