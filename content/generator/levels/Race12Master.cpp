// The Master race: pieces of every race, the falling bridges and the launch pad.

#include "content/generator/levels/LevelKit.h"

namespace content {

WorldFile Race12(Vec3& twoPlayerBridge) {
    Course c(Look("greyoutlinechecker.png", {0.7f, 0.7f, 0.75f}, {0.6f, 0.6f, 0.7f}, {0.45f, 0.45f, 0.48f}));
    c.Start();
    c.Flat(500);
    c.Marker("TIPPER", c.OnLast(0.5f, -100, 1), 0);
    c.Marker("GLUEBIE", c.OnLast(0.8f, 100));
    for (int i = 0; i < 4; ++i) Bumper(c, i + 1, c.OnLast(0.2f + 0.2f * i, i % 2 ? 110.0f : -110.0f));
    c.Turn('X');
    c.Flat(400);
    c.Marker("BRIDGE(NOCOLLIDE)", c.Cursor());
    c.Flat(400);
    // tar and the hammer
    Vec3 pool = c.OnLast(0.5f, 200, 1);
    c.Piece("N:TARPIT", kTar, {Quad(pool + Vec3{-120, 0, -50}, Vec3{0, 0, 100}, Vec3{240, 0, 0})});
    c.Marker("TarBubble1", pool);
    c.Flat(800, 600);
    c.Zone("E:CALLHAMMER", c.OnLast(0.1f, 0, 20), {30, 30, 300});
    c.Zone("E:HAMMERCHASE", c.OnLast(0.3f, 0, 20), {30, 30, 300});
    c.Marker("BONK", c.OnLast(0.6f));
    c.Marker("HAMMERSAFESMACK", c.OnLast(0.95f));
    c.Marker("HAMMERAREA1", c.OnLast(0.2f, -300));
    c.Marker("HAMMERAREA2", c.OnLast(0.2f, 300));
    c.Marker("HAMMERAREA3", c.OnLast(1.0f, -300));
    c.Marker("HAMMERAREA4", c.OnLast(1.0f, 300));
    c.Turn('Z');
    c.Flat(300, 700);
    // the falling bridges over a gap, with a two-player lane beside them
    c.Gap(300);
    Vec3 gap = c.Cursor() - c.Forward() * 150;
    c.Marker("BBRIDGE1", gap + c.Side() * -80, 90);
    c.Marker("BBRIDGE2", gap + c.Side() * 80, 90);
    twoPlayerBridge = gap + c.Side() * 250;
    c.Flat(600, 700);
    for (int i = 0; i < 3; ++i) c.Marker("POPCYLINDER" + std::to_string(i + 1), c.OnLast(0.3f + 0.2f * i, -150));
    c.Marker("BLOCKDAWG1", c.OnLast(0.3f, 150));
    c.Path("DAWGPATH1", {c.OnLast(0.2f, 150), c.OnLast(0.5f, 200), c.OnLast(0.8f, 150)});
    c.Marker("BLOCKDAWG2", c.OnLast(0.7f, 150));
    c.Path("DAWGPATH2", {c.OnLast(0.6f, 200), c.OnLast(0.8f, 100), c.OnLast(0.95f, 200)});
    c.Turn('X');
    c.Flat(500);
    c.Zone("E:LAUNCH", c.OnLast(0.5f, 0, 5), {40, 10, 60});
    c.Marker("LAUNCHPOINT", c.OnLast(0.5f, 0, 30));
    c.Marker("EXPLODEHELPER", c.OnLast(0.5f));
    c.Marker("CATAPULT", c.OnLast(0.8f, 110));
    SecretUnlock(c, c.OnLast(0.3f, 110));
    c.MarkerWithMaterial("SMALLFLAG", c.OnLast(0.95f, -170, 90), c.Heading(), Tex("flagcloth.png"));
    c.Turn('Z');
    c.Flat(400);
    c.Goal();
    return c.Finish();
}

}  // namespace content
