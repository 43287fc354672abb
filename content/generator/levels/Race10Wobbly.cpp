// The Wobbly race: tiles in gaps, the wavy floor.

#include "content/generator/levels/LevelKit.h"

namespace content {

namespace {

// The floor beyond each tile lies this much lower: a tile tipped toward its far side
// (by at most about 23 with one ball on it) never leaves a wall to climb out of it.
constexpr float kTileStep = 25;

}  // namespace

WorldFile Race10() {
    Course c(RaceLook(10));
    c.Start();
    const float half[7] = {150, 100, 150, 175, 155, 150, 100};
    for (int i = 0; i < 7; ++i) {
        c.Flat(250);
        const Vec3 centre = c.Cursor() + c.Forward() * half[i];
        c.Gap(2 * half[i], kTileStep);
        c.Marker("WOBBLY" + std::to_string(i + 1), centre);
        if (i == 3) {
            c.Flat(250);
            c.Turn('X');
        }
    }
    c.Flat(250);
    c.Turn('Z');
    c.Flat(200);
    c.Gap(675);  // the wavy floor runs from its marker toward -z
    c.Marker("WAVY1", c.Cursor());
    c.Flat(400);
    SecretUnlock(c, c.OnLast(0.5f, 120));
    c.Goal();
    return c.Finish();
}

}  // namespace content
