#include <gtest/gtest.h>

#include <chrono>

#include "platform/system/sdl/DisplayPointer.h"
#include "tests/support/VirtualDisplay.h"

namespace {

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

Point ReadFrom(platform::DisplayPointer& pointer)
{
    Point p;
    pointer.Read(p.x, p.y);
    return p;
}

// Reads until the pointer is at `wanted` or `bound` has passed: the server orders the requests of
// one connection, not those of two, so a move sent on another connection may be answered later.
Point ReadUntilAt(platform::DisplayPointer& pointer, Point wanted,
                  std::chrono::steady_clock::duration bound = std::chrono::seconds(20))
{
    const auto end = std::chrono::steady_clock::now() + bound;
    Point p = ReadFrom(pointer);
    while (!(p == wanted) && std::chrono::steady_clock::now() < end)
        p = ReadFrom(pointer);
    return p;
}

class DisplayPointerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (display.name.empty())
            GTEST_SKIP() << "no virtual X server (Xvfb)";
        game = platform::DisplayPointer::OnX11Display(display.name.c_str());
        hand = platform::DisplayPointer::OnX11Display(display.name.c_str());
        if (!game || !hand)
            GTEST_SKIP() << "built without the X11 pointer";
    }

    // The hand moves the pointer by (dx, dy); done when this returns.
    void HandMoves(int dx, int dy)
    {
        const Point at = ReadFrom(*hand);
        hand->Move(at.x, at.y, at.x + dx, at.y + dy);
        ReadFrom(*hand);
    }

    tw_test::VirtualDisplay display;
    std::unique_ptr<platform::DisplayPointer> game, hand;
};

TEST_F(DisplayPointerTest, MovesTheGameMakesAreSeenByItsNextRead)
{
    const Point start = ReadFrom(*game);
    game->Move(start.x, start.y, 500, 400);
    EXPECT_EQ(ReadFrom(*game), (Point{500, 400}));
    // An answer asked for at the event pump, asked again before it was taken: the fresh one.
    game->Ask();
    game->Move(500, 400, 300, 200);
    game->Ask();
    EXPECT_EQ(ReadFrom(*game), (Point{300, 200}));
}

TEST_F(DisplayPointerTest, WhatTheHandDidAfterAReadIsKeptByTheNextMove)
{
    const Point start = ReadFrom(*game);
    game->Move(start.x, start.y, 500, 400);
    const Point read = ReadFrom(*game);
    ASSERT_EQ(read, (Point{500, 400}));
    // The hand moves between the game's read and its re-centring move.
    HandMoves(30, 10);
    game->Move(read.x, read.y, 512, 384);
    EXPECT_EQ(ReadFrom(*game), (Point{542, 394}));
}

TEST_F(DisplayPointerTest, AMoveHeldBackIsSentBySendWithoutARead)
{
    const Point start = ReadFrom(*game);
    game->Move(start.x, start.y, 450, 350);
    ASSERT_NE(start, (Point{450, 350}));
    game->Send();
    EXPECT_EQ(ReadUntilAt(*hand, Point{450, 350}), (Point{450, 350}));
}

TEST(DisplayPointer, NoServerNoPointer)
{
    EXPECT_EQ(platform::DisplayPointer::OnX11Display(":9999"), nullptr);
}

}  // namespace
