// The Sky race: a track on pillars over a cloudscape, a field of pop cylinders, a magnifying
// glass that chases the ball along a stretch, and a trapdoor that lets a guide ball out.

#include "content/generator/levels/LevelKit.h"

namespace content {

namespace {

// Pillars stand under a floor piece with their caps just below its slab.
void Pillars(Course& c, std::initializer_list<float> fractions, float side) {
    for (float f : fractions) c.Marker("PILLAR", c.OnLast(f, side, -36));
}

}  // namespace

WorldFile Race11() {
    Course c(RaceLook(11));
    c.Start();
    c.Marker("CLOUDSCAPE", c.OnLast(0.5f, 0, -1400));
    Pillars(c, {0.5f}, 0);
    // the peg field: four rows of four pop cylinders, numbered row by row
    c.Flat(800, 640);
    for (int n = 0; n < 16; ++n)
        c.Marker("POPCYLINDER" + std::to_string(n + 1), c.OnLast(0.2f + 0.2f * float(n / 4), -240.0f + 160 * float(n % 4), -1));
    c.Zone("E:PEGS", c.OnLast(0.04f, 0, 20), Extent(c, 20, 30, 320));
    c.Zone("E:NOPEGS", c.OnLast(0.97f, 0, 20), Extent(c, 20, 30, 320));
    Pillars(c, {0.1f, 0.9f}, -220);
    Pillars(c, {0.1f, 0.9f}, 220);
    c.Turn('X');
    // the magnifying glass waits at the far end of its stretch and chases the ball along it
    c.Flat(600);
    c.Marker("MAGNIFYER", c.OnLast(1.0f, 0, 60));
    c.Zone("E:HEATON", c.OnLast(0.08f, 0, 20), Extent(c, 20, 30, 160));
    c.Zone("E:HEATOFF", c.OnLast(0.95f, 0, 20), Extent(c, 20, 30, 160));
    Pillars(c, {0.5f}, 0);
    // the trapdoor beside the way, hinged along its outer edge, with the guide ball under it
    FloorHole door{200, -120, 100, 60};
    c.Flat(400, 400, true, &door);
    c.Marker("TRAPDOOR", c.OnLast(0.5f, -180, 0), 0);
    c.Zone("E:TRAPPOP", c.OnLast(0.15f, 0, 20), Extent(c, 20, 30, 200));
    c.Marker("FOLLOWBALLSPOT", c.OnLast(0.5f, -120, -30));
    const Vec3 out = c.OnLast(0.9f, -60), corner = c.Cursor() + c.Forward() * 100;
    c.Turn('Z');
    c.Path("BallPath", {out, corner, c.Cursor() + c.Forward() * 250, c.Cursor() + c.Forward() * 500});
    c.Flat(500);
    Pillars(c, {0.5f}, 0);
    SecretUnlock(c, c.OnLast(0.5f, 120));
    c.Goal(300, 320, Course::GoalSign::Round);
    return c.Finish();
}

}  // namespace content
