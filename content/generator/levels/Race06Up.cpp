// The Up race: lifters, a speed cylinder, a time button, a vacuum tube.

#include "content/generator/levels/LevelKit.h"

namespace content {

WorldFile Race6() {
    Course c(Look("purplechecker.bmp", {0.75f, 0.55f, 1}, {0.85f, 0.75f, 1}, {0.45f, 0.4f, 0.5f}));
    c.Start();
    c.Flat(500);
    c.Marker("TIMEBUTTON", c.OnLast(0.6f, 80, 0));
    c.Gap(140);
    c.Marker("LIFTER300", c.Cursor() - c.Forward() * 70);
    c.Step(-300);
    c.Flat(500);
    c.Zone("E:HELPINERTIA", c.OnLast(0.2f, 0, 20), {150, 30, 40});
    c.Marker("SPEEDCYLINDER", c.OnLast(0.95f, 0, -25), 0);
    c.Gap(400);
    c.Flat(400);
    c.Zone("E:UNHELPINERTIA", c.OnLast(0.2f, 0, 20), {150, 30, 40});
    c.Marker("VAC-IN1", c.OnLast(0.7f, -100, 0));
    c.Piece("tube(NOCOLLIDE)", Col(0.6f, 0.8f, 0.9f, 0.5f, 1), CylinderShape(c.OnLast(0.7f, -100, 60), 35, 35, 300, 12));
    c.Zone("E:TRAJECTORY<X>0</X><Y>14</Y><Z>6</Z>", c.OnLast(0.4f, 100, 10), {30, 10, 30});
    c.Turn('X');
    c.Ramp(500, 200);
    c.Flat(400);
    c.Marker("VAC-OUT1", c.OnLast(0.3f, 0, 60));
    c.Marker("VAC-VEC1", c.OnLast(0.8f, 0, 60));
    c.Zone("E:VACPOPOUT", c.OnLast(0.3f, 0, 60), {30, 30, 30});
    SecretUnlock(c, c.OnLast(0.9f, 110, 0));
    c.Turn('Z');
    c.Flat(300);
    c.Goal();
    return c.Finish();
}

}  // namespace content
