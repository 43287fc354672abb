/*
 * Reads a saved PNG back so that a test can compare its pixels with expected colours. LoadScreen
 * derives the scale from the picture's width, Screen::At uses it to turn a logical position into a
 * texel, and Near judges the colour found there.
 */
#pragma once

// Screenshots of scripted sessions, addressed in the game's 800 x 600 logical units.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "content/writers/ByteBuffer.h"
#include "content/writers/ImageWriter.h"

namespace e2e {

struct Rgb {
    int r, g, b;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline content::Image LoadPicture(const std::filesystem::path& path)
{
    content::Image image;
    EXPECT_TRUE(content::ReadPng(content::LoadFile(path.string()), image)) << "cannot decode " << path;
    return image;
}

inline Rgb Texel(const content::Image& picture, int u, int v)
{
    // Clamping keeps the far edge inside the picture: x = 800 at scale 0.8 gives 640, which reads
    // column 639.
    const uint8_t* p = picture.At(std::clamp(u, 0, picture.width - 1), std::clamp(v, 0, picture.height - 1));
    return {p[0], p[1], p[2]};
}

struct Screen {
    content::Image image;
    float scale = 1.0f;

    Rgb At(float x, float y) const
    {
        return Texel(image, static_cast<int>(x * scale), static_cast<int>(y * scale));
    }
};

inline Screen LoadScreen(const std::filesystem::path& path)
{
    Screen screen;
    screen.image = LoadPicture(path);
    screen.scale = static_cast<float>(screen.image.width) / 800.0f;
    // One scale serves both axes, which holds only at 4:3; 640 x 480 gives 1920 on both sides.
    EXPECT_EQ(screen.image.width * 3, screen.image.height * 4) << path << " is not 4:3";
    return screen;
}

inline ::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance = 8)
{
    // The tolerance is inclusive and per channel: at 8, 100 matches 108 but not 109.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

}  // namespace e2e
