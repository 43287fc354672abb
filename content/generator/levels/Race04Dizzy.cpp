// The Dizzy race: tippers, the swirl, the water wheel, tar and gluebies.

#include "content/generator/levels/LevelKit.h"

namespace content {

WorldFile Race4() {
    Course c(Look("greenchecker.bmp", {0.5f, 0.85f, 0.5f}, {0.7f, 0.9f, 0.7f}, {0.42f, 0.48f, 0.42f}));
    c.Start();
    c.Flat(600);
    c.Marker("TIPPER", c.OnLast(0.5f, -100, 1), 0);
    c.Marker("GLUEBIE", c.OnLast(0.8f, 90));
    c.Gap(600);  // the swirl turns in this gap
    Vec3 swirl = c.Cursor() - c.Forward() * 300;
    c.Marker("SWIRL", swirl);
    c.Flat(400);
    c.Turn('X');
    c.Flat(400, 520);
    // tar pool beside the path
    Vec3 pool = c.OnLast(0.5f, 160, 1);
    c.Piece("N:TARPIT", kTar, {Quad(pool + Vec3{-150, 0, -80}, Vec3{0, 0, 160}, Vec3{300, 0, 0})});
    for (int i = 0; i < 3; ++i) c.Marker("TarBubble" + std::to_string(i + 1), pool + Vec3{-100.0f + 100 * i, 0, 0});
    c.Marker("SIGN-TARPIT", c.OnLast(0.1f, 200), c.Heading());
    c.Gap(300);  // the water wheel rolls across this gap
    Vec3 wheel = c.Cursor() - c.Forward() * 150 - Vec3{0, 215, 0};
    c.Marker("WATERWHEEL", wheel);
    c.Flat(500);
    c.Turn('Z');
    c.Flat(400);
    SecretUnlock(c, c.OnLast(0.4f, 110));
    c.Goal();
    return c.Finish();
}

}  // namespace content
