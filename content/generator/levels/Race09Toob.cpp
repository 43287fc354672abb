// The Toob race: branching pipes, path saws, spinners and bumpers.

#include "content/generator/levels/LevelKit.h"

namespace content {

WorldFile Race9() {
    Course c(Look("toobchecker.png", {0.4f, 0.8f, 0.9f}, {0.6f, 0.85f, 0.95f}, {0.4f, 0.45f, 0.5f}));
    c.Start();
    c.Flat(700, 600);
    c.Marker("SPINNY", c.OnLast(0.5f, 0, 5));
    c.Marker("SAW", c.OnLast(0.2f, -200));
    c.Path("SAWPATH", {c.OnLast(0.2f, -200), c.OnLast(0.5f, 200), c.OnLast(0.8f, -200), c.OnLast(0.95f, 200)});
    for (int i = 0; i < 4; ++i) Bumper(c, i + 1, c.OnLast(0.2f + 0.2f * i, i % 2 ? 240.0f : -240.0f));
    c.Turn('X');
    c.Flat(600, 500);
    c.Zone("E:ALERTSAW2", c.OnLast(0.05f, 0, 20), {30, 30, 250});
    c.Marker("SAW2", c.OnLast(0.1f, -150));
    c.Path("SMALLSAWPATH", {c.OnLast(0.1f, -150), c.OnLast(0.5f, -150), c.OnLast(0.85f, -150)});
    c.Marker("FALLOUT1", c.OnLast(0.85f, -150, -20));
    c.Marker("BLOCKDAWG1", c.OnLast(0.3f, 150));
    c.Path("DAWGPATH1", {c.OnLast(0.2f, 150), c.OnLast(0.5f, 50), c.OnLast(0.8f, 150), c.OnLast(0.5f, 200)});
    c.Zone("E:BRANCH(A)", c.OnLast(0.98f, 0, 20), {20, 30, 240});
    c.Marker("BRANCH(A)-POS01", c.OnLast(1.0f, -100, 30));
    c.Marker("BRANCH(A)-VECTOR01", c.OnLast(1.0f, -100, 30) + c.Forward() * 200);
    c.Marker("BRANCH(A)-POS02", c.OnLast(1.0f, 100, 30));
    c.Marker("BRANCH(A)-VECTOR02", c.OnLast(1.0f, 100, 30) + c.Forward() * 200);
    c.Flat(500);
    c.Marker("BLOCKDAWG2", c.OnLast(0.3f));
    c.Path("DAWGPATH2", {c.OnLast(0.2f, -100), c.OnLast(0.5f, 100), c.OnLast(0.8f, -100)});
    c.Turn('Z');
    c.Flat(600, 500);
    c.Marker("BLOCKDAWG3", c.OnLast(0.5f));
    c.Path("DAWGPATH3", {c.OnLast(0.3f, -150), c.OnLast(0.5f, 150), c.OnLast(0.7f, -150)});
    for (int i = 0; i < 4; ++i) Bumper(c, i + 5, c.OnLast(0.2f + 0.2f * i, i % 2 ? -200.0f : 200.0f));
    c.Zone("E:BRANCH(B)", c.OnLast(0.98f, 0, 20), {240, 30, 20});
    c.Marker("BRANCH(B)-POS01", c.OnLast(1.0f, 0, 30));
    c.Marker("BRANCH(B)-VECTOR01", c.OnLast(1.0f, 0, 60) + c.Forward() * 200);
    SecretUnlock(c, c.OnLast(0.6f, 120));
    c.Flat(300);
    c.Goal();
    return c.Finish();
}

}  // namespace content
