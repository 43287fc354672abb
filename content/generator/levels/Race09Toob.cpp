// The Toob race: a turntable and bumpers, a small saw that drops a floor section, forks that
// throw the ball out of one of their exits, a big saw that dives along its path, and blockdawgs.

#include "content/generator/levels/LevelKit.h"

namespace content {

namespace {

const Material kForkSteel = Col(0.32f, 0.4f, 0.48f, 1, 0.6f);
const Material kForkRing = Col(0.2f, 0.6f, 0.9f, 1, 0.8f);
const Material kDark = Col(0.03f, 0.04f, 0.06f);
const std::string kDrawn = "(NOCOLLIDE)(NOSHADOW)";

// A pipe's open mouth at `mouth`, its axis along `out`: a short run of pipe behind it with a
// coloured ring round its lip and its dark inside.
void PipeMouth(Dressing& d, Vec3 mouth, Vec3 out, Vec3 side, float radius, float run) {
    const Vec3 up = Cross(out, side);
    AddTo(d, "forkpipe" + kDrawn, kForkSteel, PipeRing(mouth - out * (run * 0.5f), out, side, up, radius - 3, radius, run * 0.5f, 0, 360, 14, false));
    AddTo(d, "forkring" + kDrawn, kForkRing, PipeRing(mouth - out * 6, out, side, up, radius - 3, radius + 9, 6, 0, 360, 14, true));
    AddTo(d, "forkdark" + kDrawn, kDark, {TubeArc(mouth - out * run, mouth - out * 4, side, up, radius - 4, 0, 360, 14, true)});
}

// A fork at the end of the last floor piece: its trigger across the floor throws the ball out
// of one of the exits, each a start point and a point it is thrown toward, on the floor beyond
// a gap. `name` is the trigger's name after its "E:". The floor ends in a bulkhead with a pipe
// mouth per exit; each exit is a pipe that comes up out of the gap and spits the ball out.
void Fork(Course& c, const std::string& name, const std::vector<float>& exitSides, float gap, float width) {
    c.Zone("E:" + name, c.OnLast(0.97f, 0, 30), Extent(c, 20, 30, 250));
    Dressing d;
    const Vec3 f = c.Forward(), s = c.Side(), end = c.Cursor();
    AddTo(d, "bulkhead" + kDrawn, kForkSteel, OrientedBox(end + f * 8 + Vec3{0, 75, 0}, f * 8, Vec3{0, 75, 0}, s * (width * 0.5f + 8), 128));
    const Vec3 beyond = end + f * (gap + 60);
    for (size_t i = 0; i < exitSides.size(); ++i) {
        const std::string k = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
        const Vec3 start = beyond + s * exitSides[i] + Vec3{0, 30, 0};
        const Vec3 aim = start + f * 200 - s * (exitSides[i] * 0.2f);
        c.Marker(name + "-POS" + k, start);
        c.Marker(name + "-VECTOR" + k, aim);
        // the mouth in the bulkhead the ball rolls into
        const float across = std::clamp(exitSides[i] * 1.5f, -width * 0.5f + 70, width * 0.5f - 70);
        PipeMouth(d, end + s * across + Vec3{0, 62, 0} - f * 1, f * -1, s, 52, 14);
        // the exit: a pipe up out of the gap, bent over toward the aim, the ball's way out
        Vec3 out = aim - start;
        out.y = 0;
        out = Normalized(out);
        const Vec3 mouth = start - out * 20 + Vec3{0, 22, 0}, bend = mouth - out * 70;
        PipeMouth(d, mouth, out, Cross(Vec3{0, 1, 0}, out), 40, 70);
        AddTo(d, "forkpipe" + kDrawn, kForkSteel, Rod(bend + Vec3{0, 40, 0}, bend - Vec3{0, 320, 0}, 40, 40, 14));
        AddTo(d, "forkpipe" + kDrawn, kForkSteel, SphereShape(bend, {40, 40, 40}, 6, 14));
    }
    c.Dress(d);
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
    Fork(c, "BRANCH(A)", {-120, 120}, 300, 700);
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
    Fork(c, "BRANCH(B)", {0}, 250, 500);
    c.Gap(250);
    c.Flat(400);
    SecretUnlock(c, c.OnLast(0.6f, 120));
    c.Turn('Z');
    // Its safe spot lies far enough in that the flange at the pipe's mouth does not stand
    // between the ball and the camera.
    c.Flat(300, 320, true, nullptr, 0.75f);
    c.Goal(300, 320, Course::GoalSign::Round);
    return c.Finish();
}

}  // namespace content
