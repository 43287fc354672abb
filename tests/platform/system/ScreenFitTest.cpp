/*
 * Checks the arithmetic that fits a framed window into the usable desktop, using plain numbers and
 * no window: one call yields the largest client size, the other corrects an asked frame position
 * in place.
 */
#include <gtest/gtest.h>

#include "platform/system/ScreenFit.h"

using platform::FitRect;
using platform::FrameExtents;

namespace {

// A desktop of 1366 x 768 with a panel of 30 along its bottom, and a window manager's frame.
constexpr FitRect kUsable{0, 0, 1366, 738};
// The first two are taken from the width and the last two from the height: 1366 - 2 = 1364 and 738
// - 21 = 717.
constexpr FrameExtents kFrame{1, 1, 20, 1};

}  // namespace

TEST(ScreenFit, TheLargestWindowKeepsItsFrameOffThePanel)
{
    int width = 0, height = 0;
    platform::LargestFramedClient(kUsable, kFrame, width, height);
    EXPECT_EQ(width, 1364);
    EXPECT_EQ(height, 717);
    platform::LargestFramedClient(FitRect{0, 0, 10, 10}, FrameExtents{8, 8, 8, 8}, width, height);
    EXPECT_EQ(width, 0) << "a frame larger than the area leaves no room";
    EXPECT_EQ(height, 0);
}

TEST(ScreenFit, AWindowIsMovedOnlyAsFarAsItsFrameMustToStayOnTheDesktop)
{
    const struct {
        const char* name;
        FitRect area;
        int width, height, x, y;  // client size, asked frame position
        int placedX, placedY;
    } cases[] = {
        {"fits where asked", kUsable, 800, 600, 63, 63, 63, 63},
        {"its bottom would be under the panel", kUsable, 800, 717, 63, 63, 63, 0},
        {"its right side would be off the desktop", kUsable, 1300, 480, 100, 63, 64, 63},
        {"asked for above and left of the area", FitRect{50, 40, 1316, 698}, 640, 480, 0, 0, 50, 40},
        {"too large: its top left corner stays on the area", kUsable, 1366, 768, 63, 63, 0, 0},
        {"nothing known of the desktop", FitRect{}, 1366, 768, 63, 63, 63, 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int x = c.x, y = c.y;
        // x and y go in as the asked position and come out as the placed one. A client 1300 wide
        // has a frame 1302 wide, so x can be at most 1366 - 1302 = 64.
        platform::KeepFramedInside(c.area, kFrame, c.width, c.height, x, y);
        EXPECT_EQ(x, c.placedX);
        EXPECT_EQ(y, c.placedY);
    }
}
