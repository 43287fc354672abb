// The Sky race: pop cylinders, pillars, the magnifying glass and the cloudscape.

#include "content/generator/levels/LevelKit.h"

namespace content {

WorldFile Race11() {
    Course c(Look("skychecker.png", {0.8f, 0.9f, 1}, {0.55f, 0.75f, 1}, {0.5f, 0.5f, 0.55f}));
    c.Start();
    c.Marker("CLOUDSCAPE", c.OnLast(0.5f, 0, -1200));
    c.Flat(700, 640);
    for (int n = 0; n < 16; ++n)
        c.Marker("POPCYLINDER" + std::to_string(n + 1), c.OnLast(0.2f + 0.2f * (n / 4), -225.0f + 150 * (n % 4)));
    c.Zone("E:PEGS", c.OnLast(0.05f, 0, 20), {320, 30, 20});
    c.Zone("E:NOPEGS", c.OnLast(0.98f, 0, 20), {320, 30, 20});
    c.Marker("PILLAR", c.OnLast(0.0f, -330));
    c.Marker("PILLAR", c.OnLast(1.0f, 330));
    c.Turn('X');
    c.Flat(500);
    c.Marker("MAGNIFYER", c.OnLast(0.5f, 0, 60));
    c.Zone("E:HEATON", c.OnLast(0.1f, 0, 20), {30, 30, 160});
    c.Zone("E:HEATOFF", c.OnLast(0.95f, 0, 20), {30, 30, 160});
    FloorHole door{200, -75, 100, 75};
    c.Flat(400, 320, true, &door);
    c.Marker("TRAPDOOR", c.OnLast(0.25f, -150, 0), 0);
    c.Zone("E:TRAPPOP", c.OnLast(0.2f, 0, 20), {30, 30, 160});
    c.Marker("FOLLOWBALLSPOT", c.OnLast(0.6f, 0, 40));
    c.Path("BallPath", {c.OnLast(0.6f), c.OnLast(0.9f), c.OnLast(1.0f, 0) + c.Forward() * 300});
    c.Turn('Z');
    c.Flat(500);
    SecretUnlock(c, c.OnLast(0.5f, 120));
    c.Goal();
    return c.Finish();
}

}  // namespace content
