#pragma once

// What the menu sessions look for in their screenshots.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/E2eSession.h"
#include "tests/e2e/Screenshot.h"

namespace e2e {

// The loading screen is done well before this; the press takes the player to the main menu.
inline const std::string kPastLoading = "4000 keydown RETURN\n+100 keyup RETURN\n";

inline Screen LoadShot(const Session& session, const char* file)
{
    const std::filesystem::path path = session.dir / file;
    EXPECT_TRUE(std::filesystem::exists(path)) << path << " not written:\n" << session.log << session.err;
    return LoadScreen(path);
}

// The highlight box is light blue; the panel around it dark blue.
inline bool IsHighlight(const Rgb& c) { return c.r > 100 && c.r < 160 && c.g > 100 && c.g < 160 && c.b > 230; }

inline bool IsPanel(const Rgb& c) { return c.r < 80 && c.g < 80 && c.b > 180; }

// The middle of the highlighted item in logical y, found in the column just right of every
// item's text, where the panel shows beside the box; -1 when no item is highlighted.
inline float HighlightMiddle(const Screen& screen)
{
    float top = -1.0f, bottom = -1.0f;
    for (float y = 0.0f; y < 600.0f; y += 0.5f) {
        if (!IsHighlight(screen.At(780.5f, y)) || !IsPanel(screen.At(786.5f, y)))
            continue;
        if (top < 0.0f)
            top = y;
        bottom = y;
    }
    return top < 0.0f ? -1.0f : (top + bottom) / 2.0f;
}

// A dialog's inner box is plain blue at its lower left.
inline bool DialogShown(const Screen& screen) { return Near(screen.At(150.0f, 420.0f), Rgb{0, 0, 255}, 4); }

}  // namespace e2e
