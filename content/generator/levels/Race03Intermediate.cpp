// The Intermediate race: the swinging bridge over a gap on a -x leg.

#include "content/generator/levels/LevelKit.h"

namespace content {

WorldFile Race3() {
    Course c(RaceLook(3));
    c.Start();
    c.Flat(500);
    c.Turn('X');
    c.Flat(400);
    GuardGap(c, "B");
    Vec3 pivot = c.Cursor();
    c.Marker("BRIDGE", pivot);
    c.Gap(400);
    c.Flat(500);
    ReleaseGuard(c);
    // The sign stands on the side away from the camera, clear of the enemy ball's way.
    c.Marker("SIGN", c.OnLast(0.15f, 155 * AwayFromCamera(c)), c.Heading());
    // An enemy ball waits by the rail past the bridge and chases a ball that comes near.
    c.Marker("BADBALL<CHASE>300</CHASE>", c.OnLast(0.45f, 120, 0));
    c.Marker("SECRET", c.OnLast(0.6f, -120));
    c.Turn('Z');
    c.Ramp(400, 120);
    c.Zone("E:ZIP", c.OnLast(0.5f, 0, 80), {150, 30, 30});
    c.Flat(400);
    c.Goal();
    return c.Finish();
}

}  // namespace content
