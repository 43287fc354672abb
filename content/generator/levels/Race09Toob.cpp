// The Toob race: a turntable and bumpers, a small saw that drops a floor section, forks that
// throw the ball out of one of their exits, a big saw that dives along its path, and blockdawgs.

#include "content/generator/levels/LevelKit.h"

namespace content {

namespace {

// A fork at the end of the last floor piece: its trigger across the floor throws the ball out
// of one of the exits, each a start point and a point it is thrown toward, on the floor beyond
// a gap. `name` is the trigger's name after its "E:".
void Fork(Course& c, const std::string& name, const std::vector<float>& exitSides, float gap) {
    c.Zone("E:" + name, c.OnLast(0.97f, 0, 30), Extent(c, 20, 30, 250));
    c.Piece("forkmouth(NOCOLLIDE)", Col(0.2f, 0.6f, 0.9f, 1, 0.8f), CylinderShape(c.OnLast(0.97f), 60, 60, 4, 16));
    const Vec3 beyond = c.Cursor() + c.Forward() * (gap + 60);
    for (size_t i = 0; i < exitSides.size(); ++i) {
        const std::string k = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
        const Vec3 start = beyond + c.Side() * exitSides[i] + Vec3{0, 30, 0};
        c.Marker(name + "-POS" + k, start);
        c.Marker(name + "-VECTOR" + k, start + c.Forward() * 200 - c.Side() * (exitSides[i] * 0.2f));
        c.Piece("forkexit(NOCOLLIDE)", Col(0.2f, 0.6f, 0.9f, 1, 0.8f), CylinderShape(start - Vec3{0, 30, 0}, 40, 40, 4, 16));
    }
}

}  // namespace

WorldFile Race9() {
    Course c(RaceLook(9));
    c.Start();
    // a glass tube from the start to the first room
    c.Flat(600);
    // a turntable beside the way, its arms sweeping toward it, and four bumpers
    c.Flat(700, 700);
    c.Marker("SPINNY", c.OnLast(0.5f, -280, 1));
    for (int i = 0; i < 4; ++i) Bumper(c, i + 1, c.OnLast(0.2f + 0.2f * i, i % 2 ? 200.0f : 130.0f));
    // the small saw runs out along the side and drops a floor section
    FloorHole drop{400, -200, 150, 150};
    c.Flat(600, 700, true, &drop);
    c.Zone("E:ALERTSAW2", c.OnLast(0.05f, 0, 20), Extent(c, 30, 30, 350));
    c.Marker("FALLOUT1", c.OnLast(400.0f / 600, -200));
    c.Marker("SAW2", c.OnLast(0.05f, -200));
    c.Path("SMALLSAWPATH", {c.OnLast(0.05f, -200), c.OnLast(0.35f, -250), c.OnLast(400.0f / 600, -200)});
    c.Marker("BLOCKDAWG1", c.OnLast(0.3f, 200));
    c.Path("DAWGPATH1", {c.OnLast(0.15f, 200), c.OnLast(0.45f, 260), c.OnLast(0.8f, 200), c.OnLast(0.5f, 150)});
    Fork(c, "BRANCH(A)", {-120, 120}, 300);
    c.Gap(300);
    // the big saw comes back along the way, diving and surfacing
    c.Flat(700, 500);
    c.Marker("SAW", c.OnLast(0.95f, 100));
    c.Path("SAWPATH", {c.OnLast(0.95f, 100), c.OnLast(0.7f, -150), c.OnLast(0.45f, 150), c.OnLast(0.2f, -100)});
    c.Turn('X');
    c.Flat(500);
    c.Marker("BLOCKDAWG2", c.OnLast(0.3f, 110));
    c.Path("DAWGPATH2", {c.OnLast(0.2f, 110), c.OnLast(0.5f, 125), c.OnLast(0.8f, 110)});
    c.Flat(600, 500);
    c.Marker("BLOCKDAWG3", c.OnLast(0.5f, -160));
    c.Path("DAWGPATH3", {c.OnLast(0.3f, -170), c.OnLast(0.5f, -190), c.OnLast(0.7f, -170)});
    for (int i = 0; i < 4; ++i) Bumper(c, i + 5, c.OnLast(0.2f + 0.2f * i, i % 2 ? 190.0f : 120.0f));
    Fork(c, "BRANCH(B)", {0}, 250);
    c.Gap(250);
    c.Flat(400);
    SecretUnlock(c, c.OnLast(0.6f, 120));
    c.Turn('Z');
    c.Flat(300);
    c.Goal(300, 320, Course::GoalSign::Round);
    return c.Finish();
}

}  // namespace content
