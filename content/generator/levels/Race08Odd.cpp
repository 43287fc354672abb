// The Odd race: jump pipes, a wall ride with gravity toward -x, a tunnel that only a shrunk ball
// passes, a drop lifter down to a lower floor, random pipes that start the launchers, and a wall
// ride with gravity toward +z.

#include "content/generator/levels/LevelKit.h"

namespace content {

namespace {

constexpr float kWidth = 320;
constexpr float kRail = 16;     // a pad across the floor stops this short of each side
constexpr float kBallRadius = 26;
const Material kPad = Col(0.3f, 0.5f, 1, 1, 0.6f);
const Material kMouth = Col(0.25f, 0.25f, 0.3f, 1, 0.8f);
const Material kWall = Tex("oddwall.png");

// A box between two points of the course, with its height given separately.
Strips BoxBetween(Vec3 a, Vec3 b, float bottom, float top) {
    return BoxShape({std::fmin(a.x, b.x), bottom, std::fmin(a.z, b.z)}, {std::fmax(a.x, b.x), top, std::fmax(a.z, b.z)}, 128);
}

// A pipe's mouth on the floor, drawn only.
void Mouth(Course& c, Vec3 at) { c.Piece("pipemouth(NOCOLLIDE)", kMouth, CylinderShape(at, 40, 40, 4, 16)); }

// A pad across the end of the last floor piece that takes the ball into a pipe.
void PipePad(Course& c, const std::string& name, float length) {
    Vec3 centre = c.OnLast(1 - 40 / length, 0, 4);
    Vec3 half = Extent(c, 40, 4, kWidth / 2 - kRail);
    c.Piece(name, kPad, BoxShape(centre - half, centre + half));
}

// The pipe's far end: the ball pops up out of it and lands back on the floor beyond it. The
// pop-out zone is a slab above the mouth, so a ball leaving the mouth upward passes into it
// from below (a zone around the marker would hold the ball from the start and never be entered).
void PipeExit(Course& c, const std::string& marker, float fraction, float side = 0) {
    c.Marker(marker, c.OnLast(fraction, side, 30));
    c.Zone("E:POPOUT", c.OnLast(fraction, side, 110), Extent(c, 60, 20, 60));
    Mouth(c, c.OnLast(fraction, side, 0));
}

// A stretch whose floor gives out while a wall runs on beside it: a switch turns gravity toward
// the wall (type X: toward -x; Z: toward +z), the ball rolls on along the wall over the gap, and a
// switch on the far floor turns gravity back down. Spots on the wall take a ball back in that
// gravity; a limit far out beyond the wall catches a ball that falls off it.
void WallRide(Course& c, char type) {
    constexpr float kApproach = 350, kGap = 450, kLanding = 350, kDrop = 20, kWallHeight = 320, kThick = 40, kWallEnd = 0.4f;
    const Vec3 gravity = type == 'X' ? Vec3{-1, 0, 0} : Vec3{0, 0, 1};
    const float wallSide = Dot(gravity, c.Side()) > 0 ? 1.0f : -1.0f;
    const std::string mark = type == 'X' ? "[X]" : "[Z]";
    const std::string turn = std::string("E:GRAVITY<TYPE>") + type + "</TYPE>";
    const Vec3 from = c.Cursor();
    const float floorY = from.y;

    // The approach's safe spot lies before the gravity switch, so a ball put back there rides the wall.
    c.Flat(kApproach, kWidth, false, nullptr, 0.1f);
    c.Zone(turn, c.OnLast(0.3f, 0, 30), Extent(c, 40, 30, kWidth / 2));
    c.Zone("E:NODIZZY<TIME>150</TIME>", c.OnLast(0.3f, 0, 30), Extent(c, 40, 30, kWidth / 2));
    c.SafeSpot(c.OnLast(0.8f, wallSide * kWidth / 2, kBallRadius), mark);
    const Vec3 gapFrom = c.Cursor(), face = c.Side() * (wallSide * kWidth / 2);
    c.Gap(kGap, kDrop);
    for (float t : {0.35f, 0.75f}) c.SafeSpot(gapFrom + c.Forward() * (kGap * t) + face + Vec3{0, kBallRadius, 0}, mark);
    c.Flat(kLanding, kWidth, false);
    c.Zone("E:GRAVITY<TYPE>NORMAL</TYPE>", c.OnLast(0.2f, 0, 40), Extent(c, 40, 60, kWidth / 2));
    c.Zone("E:NODIZZY<TIME>150</TIME>", c.OnLast(0.2f, 0, 40), Extent(c, 40, 60, kWidth / 2));

    // The wall ends a little past the switch: beyond it, it would stand between the camera and
    // the floor that follows.
    const Vec3 out = c.Side() * (wallSide * kThick);
    c.Piece("wall", kWall, BoxBetween(from + face, c.OnLast(kWallEnd) + face + out, floorY - 300, floorY + kWallHeight));
    const Vec3 middle = (from + c.Cursor()) * 0.5f + face + gravity * 800;
    const Vec3 wide = Extent(c, 1500 + (kApproach + kGap + kLanding) / 2, 1500, 40);
    c.Zone(type == 'X' ? "E:LIMITX" : "E:LIMITZ", middle, wide);
}

// A tunnel too low for a ball of full size: a switch before it shrinks the ball and puts it at
// the mouth; past the far end it grows again.
void ShrinkTunnel(Course& c) {
    constexpr float kLength = 700, kFrom = 280, kTo = 600, kLow = 40;
    // A ball put back here starts before the switch: in the tunnel a ball of full size would
    // stick in its roof, hidden from the camera.
    c.Flat(kLength, kWidth, true, nullptr, 100 / kLength);
    c.Zone("E:SHRINK", c.OnLast(150 / kLength, 0, 30), Extent(c, 30, 30, kWidth / 2));
    c.Marker("SHRINKCENTER", c.OnLast(235 / kLength, 0, 14));
    const Vec3 a = c.OnLast(kFrom / kLength, -kWidth / 2), b = c.OnLast(kTo / kLength, kWidth / 2);
    c.Piece("tunnel", kWall, BoxBetween(a, b, a.y + kLow, a.y + kLow + 30));
    c.Zone("E:GROWSOUND", c.OnLast(560 / kLength, 0, 20), Extent(c, 20, 20, kWidth / 2));
    c.Zone("E:GROW", c.OnLast(660 / kLength, 0, 30), Extent(c, 20, 30, kWidth / 2));
}

// A lifter in a shaft at the end of a narrow lane: standing on it drops it to the lower floor,
// which the ball leaves under a lintel that bars the way at the upper level.
void DropLifter(Course& c) {
    constexpr float kLane = 160, kShaft = 140, kDepth = 95, kSide = 20, kLintel = 30, kOpening = 60;
    c.Flat(400, kLane);
    const Vec3 top = c.Cursor();
    const Vec3 f = c.Forward(), s = c.Side();
    const float y = top.y, half = kShaft / 2;
    c.Marker("LIFTER", top + f * half);
    c.Zone("E:DROPLIFT", top + f * half + Vec3{0, 30, 0}, Extent(c, half - 10, 25, half - 10));
    for (float side : {-1.0f, 1.0f})
        c.Piece("shaft", kWall, BoxBetween(top + s * (side * half), top + f * kShaft + s * (side * (half + kSide)), y - kDepth - 40, y + 60));
    c.Piece("shaft", kWall, BoxBetween(top - f * kSide - s * (half + kSide), top + s * (half + kSide), y - kDepth - 40, y - 40));
    c.Piece("lintel", kWall,
            BoxBetween(top + f * kShaft - s * (half + kSide), top + f * (kShaft + kLintel) + s * (half + kSide), y - kDepth + kOpening, y + 100));
    c.Gap(kShaft, kDepth);
}

}  // namespace

WorldFile Race8() {
    Course c(RaceLook(8));
    c.Start();
    c.Flat(400);
    // The ball bonks into the first pipe's mouth.
    Across(c, "E:PIPEBONK", 0.8f);
    PipePad(c, "N:JUMPFIRST", 400);
    c.Gap(300);
    c.Flat(500);
    PipeExit(c, "JUMPPIPE1", 0.2f);
    WallRide(c, 'X');
    ShrinkTunnel(c);
    c.Turn('X');
    DropLifter(c);
    // The lower floor: a pipe in it swallows what falls in.
    // Its safe spot lies well past the lintel, which hides the floor just beyond it, and short of
    // the pad at its end.
    FloorHole swallow{250, 110, 35, 35};
    c.Flat(500, kWidth, true, &swallow, 0.75f);
    c.Zone("E:SWALLOW", c.OnLast(0.5f, 110, -80), Extent(c, 35, 20, 35));
    PipePad(c, "N:JUMPSECOND", 500);
    c.Gap(300);
    c.Flat(400);
    PipeExit(c, "JUMPPIPE2", 0.2f);
    // Two pipes out of one mouth: the board picks one; each side has its limit for the balls it took.
    c.Zone("E:PIPERANDOM", c.OnLast(0.9f, 0, 30), Extent(c, 30, 30, kWidth / 2));
    Mouth(c, c.OnLast(0.9f));
    c.Gap(300);
    c.Flat(700, 520);
    PipeExit(c, "PIPERANDOM1", 0.12f, -140);
    PipeExit(c, "PIPERANDOM2", 0.12f, 140);
    c.Zone("E:LIMITPIPE1", c.OnLast(0.5f, -130, -250), Extent(c, 400, 20, 140));
    c.Zone("E:LIMITPIPE2", c.OnLast(0.5f, 130, -250), Extent(c, 400, 20, 140));
    // The launchers: pipes standing beside the way that fire chrome balls once the random pipe was taken.
    const float launchers[3][2] = {{0.35f, -190}, {0.6f, 190}, {0.85f, -190}};
    for (int i = 0; i < 3; ++i) {
        c.Piece("launcher", kMouth, CylinderShape(c.OnLast(launchers[i][0], launchers[i][1]), 32, 32, 80, 16));
        c.Marker("LAUNCH0" + std::to_string(i + 1), c.OnLast(launchers[i][0], launchers[i][1], 80));
    }
    c.Marker("CHROMESHADOW", c.OnLast(0.5f));
    WallRide(c, 'Z');
    c.Turn('Z');
    c.Flat(300);
    SecretUnlock(c, c.OnLast(0.5f, 110));
    c.Goal(300, 320, Course::GoalSign::Round);
    return c.Finish();
}

}  // namespace content
