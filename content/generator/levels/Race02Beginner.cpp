// The Beginner race: a cascade of steps with bumpers.

#include "content/generator/levels/LevelKit.h"

namespace content {

WorldFile Race2() {
    Course c(RaceLook(2));
    c.Start();
    int bumper = 1;
    for (int i = 0; i < 4; ++i) {
        // the safe spot before the bumpers, where none stands between the ball and the camera
        c.Flat(400, 420, true, nullptr, 0.2f);
        // one bumper of each pair stands on the line: a ball that runs into it is kicked on
        Bumper(c, bumper++, c.OnLast(0.45f, i % 2 ? 40 : -40));
        Bumper(c, bumper++, c.OnLast(0.75f, i % 2 ? -95 : 95));
        c.Zone(i % 2 ? "E:DROPIN" : "E:NODIZZY<TIME>300</TIME>", c.OnLast(0.98f, 0, 10), {200, 20, 200});
        c.Step(70);
        if (i == 1) c.Turn('X');
    }
    Extras(c, 0.2f);
    c.Flat(300);
    c.Marker("MOUSETRAP", c.OnLast(0.5f, -80), c.Heading());
    c.Goal();
    return c.Finish();
}

}  // namespace content
