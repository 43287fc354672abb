// The Dizzy race: a tipper and a gluebie, the swirl, the tar pool, the water wheel.

#include "content/generator/levels/LevelKit.h"

namespace content {

WorldFile Race4() {
    Course c(RaceLook(4));
    c.Start();
    c.Flat(600);
    c.Marker("TIPPER", c.OnLast(0.35f, -100, 1), 0);
    // The gluebie sits on the line: it slows a passing ball and glues it.
    c.Marker("GLUEBIE", c.OnLast(0.75f, 40));
    GuardGap(c, "S");
    c.Gap(400);  // the swirl turns in this gap
    c.Marker("SWIRL", c.Cursor() - c.Forward() * 200);
    c.Flat(400);
    ReleaseGuard(c);
    c.Turn('X');
    c.Flat(400, 520);
    // tar pool beside the path
    Vec3 pool = c.OnLast(0.5f, 160, 1);
    c.Piece("N:TARPIT", kTar, {Quad(pool + Vec3{-150, 0, -80}, Vec3{0, 0, 160}, Vec3{300, 0, 0})});
    for (int i = 0; i < 3; ++i) c.Marker("TarBubble" + std::to_string(i + 1), pool + Vec3{-100.0f + 100 * i, 0, 0});
    c.Marker("SIGN-TARPIT", c.OnLast(0.1f, 200), c.Heading());
    c.Turn('Z');
    // The water wheel turns about x in a slot beside the line: its paddles come up through the
    // floor and sweep back toward the start, carrying back a ball that strays onto them.
    FloorHole slot{300, 90, 90, 60};
    c.Flat(600, 320, true, &slot);
    c.Marker("WATERWHEEL", c.OnLast(0.5f, 90, -200));
    c.Flat(300);
    // The water the wheel throws up runs across the floor after it.
    Surface(c, "N:WATER", Col(0.3f, 0.55f, 1, 0.7f, 0.8f), 0.05f, 0.35f);
    SecretUnlock(c, c.OnLast(0.4f, 110));
    c.Goal();
    return c.Finish();
}

}  // namespace content
