#pragma once

// What the menu sessions look for in their screenshots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/E2eSession.h"
#include "tests/e2e/Screenshot.h"

namespace e2e {

// The loading screen is done well before this; the press takes the player to the main menu.
inline const std::string kPastLoading = "4000 keydown RETURN\n+100 keyup RETURN\n";

// A key pressed and let go times over, the first press delay milliseconds after the step before.
inline std::string Press(const char* key, int times = 1, int delay = 100)
{
    std::string steps;
    for (int i = 0; i < times; ++i)
        steps += "+" + std::to_string(i == 0 ? delay : 100) + " keydown " + key + "\n+100 keyup " + key + "\n";
    return steps;
}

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

// The choosers draw a yellow band down the left edge.
inline bool ChooserShown(const Screen& screen)
{
    const Rgb c = screen.At(160.0f, 590.0f);
    return c.r > 180 && c.g > 180 && c.b < 100;
}

// A part of the screen in logical units.
struct Area {
    float x, y, width, height;
};

// How many pixels of two screenshots of one size tell them apart, within an area.
inline int DifferingPixels(const Screen& a, const Screen& b, const Area& area = {0, 0, 800, 600})
{
    if (a.image.width != b.image.width || a.image.height != b.image.height)
        return a.image.width * a.image.height;
    int count = 0;
    const int u0 = int(area.x * a.scale), v0 = int(area.y * a.scale);
    const int u1 = std::min(a.image.width, int((area.x + area.width) * a.scale));
    const int v1 = std::min(a.image.height, int((area.y + area.height) * a.scale));
    for (int v = v0; v < v1; ++v)
        for (int u = u0; u < u1; ++u) {
            const Rgb p = Texel(a.image, u, v), q = Texel(b.image, u, v);
            count += std::abs(p.r - q.r) > 24 || std::abs(p.g - q.g) > 24 || std::abs(p.b - q.b) > 24;
        }
    return count;
}

// Pixels within an area with a channel under 100: few while a white veil covers the screen,
// whatever colours the course under it has.
inline int DarkPixels(const Screen& screen, const Area& area)
{
    int count = 0;
    for (float y = area.y; y < area.y + area.height; y += 1.0f)
        for (float x = area.x; x < area.x + area.width; x += 1.0f) {
            const Rgb p = screen.At(x, y);
            count += std::min({p.r, p.g, p.b}) < 100;
        }
    return count;
}

// Pixels of pure red, as conflicting controller rows are drawn.
inline int RedPixels(const Screen& screen)
{
    int count = 0;
    for (int v = 0; v < screen.image.height; ++v)
        for (int u = 0; u < screen.image.width; ++u) {
            const Rgb p = Texel(screen.image, u, v);
            count += p.r > 200 && p.g < 40 && p.b < 40;
        }
    return count;
}

// A dialog's inner box is plain blue at its lower left.
// A dialog's inner box is pure blue at (150, 420), and the screen around it is dimmed, so that a
// blue picture under that point is not taken for a dialog.
inline bool DialogShown(const Screen& screen)
{
    const Rgb corner = screen.At(5.0f, 5.0f);
    return Near(screen.At(150.0f, 420.0f), Rgb{0, 0, 255}, 4) && corner.r < 80 && corner.g < 80 && corner.b < 80;
}

}  // namespace e2e
