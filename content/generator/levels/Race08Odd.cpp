// The Odd race: gravity switches, pipes, shrinking and launched balls.

#include "content/generator/levels/LevelKit.h"

namespace content {

WorldFile Race8() {
    Course c(Look("orangebrick.png", {1, 0.6f, 0.3f}, {0.95f, 0.8f, 0.6f}, {0.48f, 0.42f, 0.36f}));
    c.Start();
    c.Flat(500);
    c.Marker("LAUNCH01", c.OnLast(0.2f, -400, 300));
    c.Marker("LAUNCH02", c.OnLast(0.5f, -400, 300));
    c.Marker("LAUNCH03", c.OnLast(0.8f, -400, 300));
    c.Marker("CHROMESHADOW", c.OnLast(0.5f, 0, 0));
    c.Zone("E:PIPERANDOM", c.OnLast(0.6f, 120, 20), {30, 30, 30});
    c.Marker("PIPERANDOM1", c.OnLast(0.9f, -60, 60));
    c.Marker("PIPERANDOM2", c.OnLast(0.9f, 60, 60));
    c.Turn('X');
    FloorHole shaft{250, 0, 70, 70};
    c.Flat(500, 320, true, &shaft);
    c.Marker("LIFTER", c.OnLast(0.5f));
    c.Zone("E:DROPLIFT", c.OnLast(0.5f, 0, 60), {30, 30, 30});
    c.Zone("E:SWALLOW", c.OnLast(0.5f, 0, -200), {70, 20, 70});
    c.Flat(500);
    c.Zone("E:SHRINK", c.OnLast(0.3f, 0, 20), {30, 30, 60});
    c.Marker("SHRINKCENTER", c.OnLast(0.4f, 0, 10));
    c.Zone("E:GROWSOUND", c.OnLast(0.75f, 0, 20), {30, 30, 150});
    c.Zone("E:GROW", c.OnLast(0.8f, 0, 20), {30, 30, 150});
    c.Zone("E:LIMITX", c.OnLast(0.5f, 0, 0) + Vec3{-1500, 0, 0}, {20, 800, 1500});
    c.Zone("E:LIMITZ", c.OnLast(0.5f, 0, 0) + Vec3{0, 0, 1500}, {1500, 800, 20});
    c.Zone("E:LIMITPIPE1", c.OnLast(0.9f, -60, -300), {60, 20, 60});
    c.Zone("E:LIMITPIPE2", c.OnLast(0.9f, 60, -300), {60, 20, 60});
    c.Piece("N:JUMPSECOND", Col(0.3f, 0.4f, 0.9f), BoxShape(c.OnLast(0.65f, -120, 0) - Vec3{30, 0, 30}, c.OnLast(0.65f, -120, 8) + Vec3{30, 0, 30}));
    c.Piece("N:JUMPFIRST", Col(0.3f, 0.9f, 0.4f), BoxShape(c.OnLast(0.55f, 120, 0) - Vec3{30, 0, 30}, c.OnLast(0.55f, 120, 8) + Vec3{30, 0, 30}));
    c.Marker("JUMPPIPE1", c.OnLast(0.9f, 0, 40));
    c.Marker("JUMPPIPE2", c.OnLast(0.95f, 0, 40));
    c.SafeSpot(c.OnLast(0.5f), "[X]");
    c.SafeSpot(c.OnLast(0.6f), "[Z]");
    c.Zone("E:GRAVITY<TYPE>NORMAL</TYPE>", c.OnLast(0.95f, 0, 20), {30, 30, 150});
    c.Turn('Z');
    c.Flat(400);
    SecretUnlock(c, c.OnLast(0.5f, 110));
    c.Goal();
    return c.Finish();
}

}  // namespace content
