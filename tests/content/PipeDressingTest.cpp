// The pipes the Toob look draws round its floors: drawn only, so they must keep out of the space
// the ball rolls in, and on the race camera's side their solid walls must stay low.

#include "content/generator/Course.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace content {
namespace {

struct PipeCase {
    const char* what;
    Vec3 forward, side;  // the course's way and its side (as the courses lay them out)
    float width;
    Vec3 cameraSide;     // the side of the floor the race camera looks from
};

class PipeDressing : public ::testing::TestWithParam<PipeCase> {};

TEST_P(PipeDressing, StaysOutOfTheBallsWayAndLowOnTheCamerasSide) {
    const PipeCase& p = GetParam();
    constexpr float kLength = 600, kRailWidth = 14, kBallHeight = 60, kNearWallTop = 60;
    LevelLook look;
    look.edgeStyle = EdgeStyle::Tube;
    const Vec3 a{100, 40, -200}, b = a + p.forward * kLength, s = p.side * (p.width * 0.5f);
    Dressing dressing;
    DressTube(look, {a - s, b - s, b + s, a + s}, dressing);
    ASSERT_FALSE(dressing.empty());
    float farWallTop = 0;
    for (const PartSpec& part : dressing) {
        EXPECT_NE(part.name.find("(NOCOLLIDE)"), std::string::npos) << part.name;
        const bool wall = part.name.rfind("pipe", 0) == 0;
        for (const Strip& strip : part.strips)
            for (const MeshVertex& v : strip) {
                const Vec3 d = v.Position() - a;
                const float along = Dot(d, p.forward), across = Dot(d, p.side), up = d.y;
                // nothing inside the rails from the floor up to the top of a ball
                if (along > 0 && along < kLength && up > 0 && up < kBallHeight) {
                    EXPECT_GT(std::fabs(across), p.width * 0.5f - kRailWidth) << p.what << " " << part.name;
                }
                if (!wall) continue;
                if (Dot(p.side * across, p.cameraSide) > 0) {
                    EXPECT_LT(up, kNearWallTop) << p.what << " " << part.name;
                } else {
                    farWallTop = std::max(farWallTop, up);
                }
            }
    }
    // the far side is the pipe's solid back, taller than a ball
    EXPECT_GT(farWallTop, 100) << p.what;
}

// The courses run along +z or -x; the race camera looks from +x and -z.
INSTANTIATE_TEST_SUITE_P(TubesAndHalfPipes, PipeDressing,
                         ::testing::Values(PipeCase{"narrow along +z", {0, 0, 1}, {1, 0, 0}, 320, {1, 0, 0}},
                                           PipeCase{"narrow along -x", {-1, 0, 0}, {0, 0, 1}, 320, {0, 0, -1}},
                                           PipeCase{"wide along +z", {0, 0, 1}, {1, 0, 0}, 700, {1, 0, 0}},
                                           PipeCase{"wide along -x", {-1, 0, 0}, {0, 0, 1}, 500, {0, 0, -1}}));

}  // namespace
}  // namespace content
