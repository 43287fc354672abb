#pragma once

#include <cstdint>
#include <memory>

// Reads single pixels of the X display's screen, as anyone looking at it sees them: what the
// start-up benchmark watches for the game's first presented frame.
class ScreenProbe {
public:
    // Connects to the display named by DISPLAY; Ready() is false without one.
    ScreenProbe();
    ~ScreenProbe();
    ScreenProbe(const ScreenProbe&) = delete;
    ScreenProbe& operator=(const ScreenProbe&) = delete;

    bool Ready() const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The pixel's colour as the server keeps it (0 on any failure, as black).
    uint32_t Pixel(int x, int y);

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
    int width_ = 0, height_ = 0;
};
