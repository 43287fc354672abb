// The pipes the Toob look draws round its floors: drawn only, so they must keep out of the space
// the ball rolls in, and on the race camera's side their solid walls must stay low. The start
// flag stands clear of them.

#include "content/generator/Course.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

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

// Whether the segment from p to q crosses the triangle.
bool Crosses(Vec3 p, Vec3 q, const std::array<MeshVertex, 3>& t) {
    const Vec3 a = t[0].Position(), e1 = t[1].Position() - a, e2 = t[2].Position() - a, d = q - p;
    const Vec3 h = Cross(d, e2);
    const float det = Dot(e1, h);
    if (std::fabs(det) < 1e-9f) return false;
    const Vec3 s = p - a;
    const float u = Dot(s, h) / det;
    const Vec3 k = Cross(s, e1);
    const float v = Dot(d, k) / det, w = Dot(e2, k) / det;
    return u >= 0 && v >= 0 && u + v <= 1 && w >= 0 && w <= 1;
}

void Gather(const WorldNode& node, std::vector<const WorldPart*>& out) {
    for (const WorldNode& child : node.children) Gather(child, out);
    for (const WorldPart& part : node.parts) out.push_back(&part);
}

class StartFlag : public ::testing::TestWithParam<float> {};

// The flag hangs 100 along the way from the top of its pole and 75 down, its free end swinging
// 20 to either side; neither it nor its pole may pass through the pipe round the start, and the
// starts stay where they are without a pipe.
TEST_P(StartFlag, StandsClearOfThePipeRoundTheStart) {
    const float width = GetParam();
    LevelLook piped;
    piped.edgeStyle = EdgeStyle::Tube;
    Course course(piped), plain{LevelLook{}};
    course.Start(width);
    plain.Start(width);
    const WorldFile world = course.Finish(), bare = plain.Finish();
    for (const WorldMarker& m : bare.markers)
        if (m.name.rfind("START", 0) == 0) {
            auto same = std::find_if(world.markers.begin(), world.markers.end(), [&](const WorldMarker& n) { return n.name == m.name; });
            ASSERT_NE(same, world.markers.end()) << m.name;
            EXPECT_NEAR(Dot(same->position - m.position, same->position - m.position), 0, 1e-6f) << m.name;
        }
    auto flag = std::find_if(world.markers.begin(), world.markers.end(), [](const WorldMarker& m) { return m.name == "FLAG"; });
    ASSERT_NE(flag, world.markers.end());
    const Vec3 top = flag->position, along{0, 0, 1}, across{1, 0, 0}, down{0, -75, 0};
    std::vector<std::pair<Vec3, Vec3>> segments = {{top - Vec3{0, 200, 0}, top + Vec3{0, 10, 0}}};
    for (float d = 0; d <= 100; d += 20)
        for (float swing : {-20.0f, 0.0f, 20.0f}) {
            const Vec3 at = top + along * d + across * (swing * d / 100);
            segments.push_back({at, at + down});
        }
    std::vector<const WorldPart*> parts;
    Gather(world.root, parts);
    int pipeParts = 0;
    for (const WorldPart* part : parts) {
        if (part->name.find("(NOCOLLIDE)") == std::string::npos || part->name.rfind("flagarm", 0) == 0) continue;
        ++pipeParts;
        int crossings = 0;
        for (const Strip& strip : part->strips)
            for (const auto& t : StripTriangles(strip))
                for (const auto& [p, q] : segments) crossings += Crosses(p, q, t);
        EXPECT_EQ(crossings, 0) << "width " << width << ": the flag passes through " << part->name;
    }
    EXPECT_GT(pipeParts, 3);
}

// A closed tube, the widest closed one, and an open half-pipe.
INSTANTIATE_TEST_SUITE_P(StartWidths, StartFlag, ::testing::Values(320.0f, 400.0f, 600.0f));

}  // namespace
}  // namespace content
