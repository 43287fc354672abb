// The twelve race levels and twelve arenas. Courses run from the start toward +z and -x, away
// from the race camera, and each race carries the markers and trigger parts its board looks up.

#include "content/generator/Course.h"
#include "content/generator/LevelMap.h"
#include "content/generator/Output.h"

#include <cmath>
#include <functional>

namespace content {

namespace {

constexpr float kPi = 3.14159265f;

const Material kTar = Tex("tar.png", 0.6f, 0.6f, 0.6f);
const Material kBumper = Col(1, 0.3f, 0.6f, 1, 1);

LevelLook Look(const char* tile, Vec3 trim, Vec3 fog, Vec3 ambient, Vec3 sun = {1, 0.97f, 0.9f}) {
    return {tile, trim, fog, ambient, sun};
}

// The number becomes part of the name, so a level must count its bumpers through: Race2 keeps a
// running counter, and Race9 numbers its second group from 5. The N: prefix also gives them the
// trigger tint on the level map.
void Bumper(Course& c, int number, Vec3 at) {
    c.Piece("N:BUMPER" + std::to_string(number), kBumper, CylinderShape(at, 28, 28, 60, 12));
}

// The arena unlock spot, with the lock tile that shows whether the arena is unlocked.
void SecretUnlock(Course& c, Vec3 at) {
    c.Marker("SECRETUNLOCK", at);
    // The tile lies 70 further along the course than the marker, so the marker needs that much
    // floor ahead of it. It is raised by 1 to keep it off the floor's own plane, and starting the
    // quad 40 back on both axes centres its 80 by 80 square.
    Vec3 tile = at + c.Forward() * 70 + Vec3{0, 1, 0};
    c.Piece("locktile", Tex("locktile.png"), {Quad(tile - Vec3{40, 0, 40}, Vec3{0, 0, 80}, Vec3{80, 0, 0})});
}

// A sign at the course edge and a few extras every race has room for.
void Extras(Course& c, float fraction) {
    // Both markers hang on the piece laid last. The second goes 0.3 further along, so a fraction
    // above 0.7 would put it past the end of that piece.
    c.Marker("SIGN", c.OnLast(fraction, -120), c.Heading());
    c.Marker("BADBALL<CHASE>500</CHASE>", c.OnLast(fraction + 0.3f, 80, 0));
}

// Each race is written in driving order: Start, the pieces, Goal, then Finish hands over the
// world. OnLast and Cursor answer for the course as laid so far, so a marker or zone line belongs
// directly after its piece; moved past the next Flat or Gap it would land somewhere else.
WorldFile Race1() {
    Course c(Look("pinkchecker.bmp", {0.95f, 0.6f, 0.8f}, {0.55f, 0.75f, 1}, {0.45f, 0.45f, 0.5f}));
    c.Start();
    c.Flat(500);
    c.Marker("SIGN", c.OnLast(0.5f, -120), c.Heading());
    // an archway drawn over the balls, and a glass pane drawn last
    Vec3 arch = c.OnLast(0.7f);
    // Two posts and a lintel become one part. The opening is 320 wide and 200 high, and the posts
    // run up into the lintel so no gap shows. The offsets are in world axes, which fits only
    // because this leg still runs along z.
    Strips archway = BoxShape(arch + Vec3{-175, 0, -15}, arch + Vec3{-160, 220, 15});
    Append(archway, BoxShape(arch + Vec3{160, 0, -15}, arch + Vec3{175, 220, 15}));
    Append(archway, BoxShape(arch + Vec3{-175, 200, -15}, arch + Vec3{175, 230, 15}));
    c.Piece("O:archway", Col(0.95f, 0.75f, 0.9f, 1, 0.4f), archway);
    c.Ramp(300, -60);
    c.Flat(300);
    c.Piece("T:glass", Col(0.7f, 0.9f, 1, 0.35f, 1), BoxShape(c.OnLast(0.2f, 175, 0), c.OnLast(0.8f, 180, 120)));
    c.Turn('X');
    c.Flat(600);
    // Settings travel as tags inside the part's name. The size is given in world x, y, z and does
    // not turn with the course: on a leg along x the wide value is the third, on a leg along z the
    // first. Moving a zone to another leg means swapping them.
    c.Zone("E:ACTION<ONCE>TRUE</ONCE><SCORE>250</SCORE>", c.OnLast(0.5f, 0, 20), {30, 30, 150});
    c.Ramp(300, 80);
    c.Flat(300);
    c.Turn('Z');
    c.Flat(500, 360);
    c.Piece("arrow", Tex("arrow1.png"), {Quad(c.OnLast(0.5f, -60, 1), Vec3{0, 0, 120}, Vec3{120, 0, 0})});
    c.Step(40);
    c.Flat(400);
    c.Goal();
    return c.Finish();
}

WorldFile Race2() {  // Beginner: a cascade of steps with bumpers
    Course c(Look("orangechecker.bmp", {1, 0.75f, 0.4f}, {0.7f, 0.8f, 1}, {0.45f, 0.42f, 0.4f}));
    c.Start();
    int bumper = 1;
    // Four platforms, each ending in a drop of 70, carry bumpers 1 to 8 in pairs. The zones
    // alternate, with NODIZZY on the first and third platform and DROPIN on the others. Their
    // square 200 by 200 footprint fits both directions, since the turn after the second platform
    // puts the last two on the other axis.
    for (int i = 0; i < 4; ++i) {
        c.Flat(400, 420);
        Bumper(c, bumper++, c.OnLast(0.5f, -90));
        Bumper(c, bumper++, c.OnLast(0.75f, 90));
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

WorldFile Race3() {  // Intermediate: the swinging bridge over a gap on a -x leg
    Course c(Look("bluechecker.bmp", {0.5f, 0.6f, 1}, {0.6f, 0.7f, 0.95f}, {0.4f, 0.4f, 0.5f}));
    c.Start();
    c.Flat(500);
    c.Turn('X');
    c.Flat(400);
    // Taken before the gap is laid, so the marker stands on the near edge; after Gap the cursor is
    // already on the far side.
    Vec3 pivot = c.Cursor();
    c.Marker("BRIDGE", pivot);
    c.Gap(400);
    c.Flat(500);
    Extras(c, 0.3f);
    c.Marker("SECRET", c.OnLast(0.6f, -120));
    c.Turn('Z');
    c.Ramp(400, 120);
    c.Zone("E:ZIP", c.OnLast(0.5f, 0, 80), {150, 30, 30});
    c.Flat(400);
    c.Goal();
    return c.Finish();
}

WorldFile Race4() {  // Dizzy: tippers, the swirl, the water wheel, tar and gluebies
    Course c(Look("greenchecker.bmp", {0.5f, 0.85f, 0.5f}, {0.7f, 0.9f, 0.7f}, {0.42f, 0.48f, 0.42f}));
    c.Start();
    c.Flat(600);
    c.Marker("TIPPER", c.OnLast(0.5f, -100, 1), 0);
    c.Marker("GLUEBIE", c.OnLast(0.8f, 90));
    c.Gap(600);  // the swirl turns in this gap
    // Half of the gap's 600, measured back from its far edge, gives the middle. The two numbers
    // must change together.
    Vec3 swirl = c.Cursor() - c.Forward() * 300;
    c.Marker("SWIRL", swirl);
    c.Flat(400);
    c.Turn('X');
    c.Flat(400, 520);
    // tar pool beside the path
    Vec3 pool = c.OnLast(0.5f, 160, 1);
    // On this leg z runs across the path, so the pool covers 80 to 240 from the centre line,
    // inside the floor's half width of 260, and the rest stays clear. The bubbles at -100, 0 and
    // 100 keep within its 300 length.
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

WorldFile Race5() {  // Tower
    Course c(Look("yelllowchecker.png", {1, 0.85f, 0.4f}, {0.8f, 0.8f, 0.95f}, {0.45f, 0.45f, 0.42f}));
    c.Start();
    c.Flat(500);
    c.Marker("WINDMILL", c.OnLast(0.5f, 260, 200));
    c.Marker("TURRET", c.OnLast(0.9f, -320, -40));
    c.Turn('X');
    c.Flat(500, 520);
    c.Zone("E:MACETRIGGER", c.OnLast(0.1f, 0, 20), {40, 30, 150});
    c.Marker("MACE", c.OnLast(0.4f, -230), 90);
    c.Marker("MACE", c.OnLast(0.75f, -230), 90);
    // a catapult on a spur throws balls back over the path toward -z
    c.Piece("spur", Tex(c.look.tile), BoxShape(c.OnLast(0.5f, 260, -40) - Vec3{120, 0, 0}, c.OnLast(0.5f, 500, 0) + Vec3{120, 0, 0}, 128));
    // The spur begins at 260, half of this floor's 520 width, and reaches out to 500, so the
    // catapult at 360 stands on it. A change of the floor's width has to be carried over to the
    // spur.
    c.Marker("CATAPULT", c.OnLast(0.5f, 360, 0));
    c.Zone("E:OPENSESAME", c.OnLast(0.9f, 0, 20), {30, 30, 200});
    c.Gap(360);  // the drawbridge falls across this gap, hinged on its far side
    c.Marker("DRAWBRIDGE", c.Cursor() - Vec3{0, 0, 0});
    // A hole is given by its centre along the piece, its sideways offset, and its half length and
    // half width. Here 200 is the middle of a 400 floor, so the trapdoor marker at fraction 0.5
    // falls on the hole's centre.
    FloorHole trap{200, 0, 60, 47.5f};
    c.Flat(400, 320, true, &trap);
    c.Marker("TRAPDOOR", c.OnLast(0.5f, 0, 0));
    c.Turn('Z');
    c.Flat(500);
    c.Marker("CHOMPER", c.OnLast(0.5f, 0, 20));
    c.Zone("E:BITE", c.OnLast(0.5f, 0, 20), {120, 30, 40});
    SecretUnlock(c, c.OnLast(0.8f, 120, 0));
    c.Goal();
    return c.Finish();
}

WorldFile Race6() {  // Up: lifters, a speed cylinder, a time button, a vacuum tube
    Course c(Look("purplechecker.bmp", {0.75f, 0.55f, 1}, {0.85f, 0.75f, 1}, {0.45f, 0.4f, 0.5f}));
    c.Start();
    c.Flat(500);
    c.Marker("TIMEBUTTON", c.OnLast(0.6f, 80, 0));
    c.Gap(140);
    c.Marker("LIFTER300", c.Cursor() - c.Forward() * 70);
    // A negative step raises the course: the next floor lies 300 higher, the height in the
    // lifter's name. The lifter itself stands in the middle of the 140 gap before it.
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
    // The way out and its VEC marker share side and height and differ only in the fraction, so the
    // line between them runs level along the leg. The VACPOPOUT zone is centred on the way out and
    // must move with it.
    c.Marker("VAC-OUT1", c.OnLast(0.3f, 0, 60));
    c.Marker("VAC-VEC1", c.OnLast(0.8f, 0, 60));
    c.Zone("E:VACPOPOUT", c.OnLast(0.3f, 0, 60), {30, 30, 30});
    SecretUnlock(c, c.OnLast(0.9f, 110, 0));
    c.Turn('Z');
    c.Flat(300);
    c.Goal();
    return c.Finish();
}

WorldFile Race7() {  // Expert: hammer, fans, saws, breakable bridges, judges, bell
    Course c(Look("redchecker.bmp", {1, 0.5f, 0.5f}, {0.9f, 0.7f, 0.65f}, {0.45f, 0.38f, 0.38f}));
    c.Start();
    c.Flat(800, 600);
    c.Zone("E:CALLHAMMER", c.OnLast(0.1f, 0, 20), {300, 30, 30});
    c.Zone("E:HAMMERCHASE", c.OnLast(0.3f, 0, 20), {300, 30, 30});
    c.Marker("BONK", c.OnLast(0.6f, 0, 0));
    c.Marker("HAMMERSAFESMACK", c.OnLast(0.95f, 0, 0));
    // The four markers are the corners of a rectangle on the 800 by 600 floor: from 160 to 800
    // along it, and 300 to each side, which is exactly the floor's half width.
    c.Marker("HAMMERAREA1", c.OnLast(0.2f, -300));
    c.Marker("HAMMERAREA2", c.OnLast(0.2f, 300));
    c.Marker("HAMMERAREA3", c.OnLast(1.0f, -300));
    c.Marker("HAMMERAREA4", c.OnLast(1.0f, 300));
    c.Marker("FAN", c.OnLast(0.5f, 380, 40), 0);
    Strips spikes;
    // Six spikes at fractions 0.15 to 0.85, that is 112 apart from 120 to 680, merged into one
    // part. The BREAK zone below is centred on the row and reaches 380 each way, so it covers all
    // of them.
    for (int i = 0; i < 6; ++i) Append(spikes, CylinderShape(c.OnLast(0.15f + 0.14f * i, -260), 14, 0, 40, 6));
    c.Piece("spikes", Col(0.6f, 0.6f, 0.65f, 1, 1), spikes);
    c.Zone("E:BREAK", c.OnLast(0.5f, -260, 20), {20, 20, 380});
    c.Turn('X');
    c.Flat(500);
    c.Zone("E:ALERTSAW1", c.OnLast(0.2f, 0, 20), {30, 30, 150});
    c.Zone("E:ACTIVATESAW1", c.OnLast(0.9f, 0, 20), {30, 30, 150});
    c.Marker("SAWBLADE1", c.OnLast(1.0f, 0, 0));
    // two bridges per group side by side over each gap; a saw breaks one of them
    c.Gap(300);
    // The middle of the 300 gap. The break marker sits there, with the two bridges 80 to either
    // side of it.
    Vec3 g1 = c.Cursor() - c.Forward() * 150;
    c.Marker("SAW1-BREAK", g1);
    c.Marker("BRIDGE1", g1 + c.Side() * -80, 0);
    c.Marker("BRIDGE1NEG", g1 + c.Side() * 80, 0);
    c.Flat(500);
    c.Marker("JUDGE", c.OnLast(0.3f, -250));
    c.Marker("JUDGE", c.OnLast(0.5f, -250));
    c.Marker("JUDGE", c.OnLast(0.7f, -250));
    c.Zone("E:ALERTJUDGES", c.OnLast(0.1f, 0, 20), {30, 30, 150});
    c.Zone("E:JUMP", c.OnLast(0.95f, 0, 5), {20, 10, 150});
    c.Turn('Z');
    c.Flat(400);
    c.Zone("E:SCORE8", c.OnLast(0.3f, 0, 20), {150, 30, 30});
    c.Zone("E:ALERTSAW2", c.OnLast(0.4f, 0, 20), {150, 30, 30});
    c.Zone("E:ACTIVATESAW2", c.OnLast(0.9f, 0, 20), {150, 30, 30});
    c.Marker("SAWBLADE2", c.OnLast(1.0f, -400, 0));
    c.Gap(300);
    Vec3 g2 = c.Cursor() - c.Forward() * 150;
    c.Marker("SAW2-BREAK", g2);
    // The same layout as the first pair, but with an angle of 90 instead of 0: that gap was
    // crossed along x, this one along z.
    c.Marker("BRIDGE2", g2 + c.Side() * -80, 90);
    c.Marker("BRIDGE2NEG", g2 + c.Side() * 80, 90);
    c.Flat(400);
    c.Marker("BELL", c.OnLast(0.6f, 0, 260));
    c.Zone("E:BELL", c.OnLast(0.6f, 0, 20), {150, 30, 30});
    SecretUnlock(c, c.OnLast(0.3f, 120));
    c.Goal();
    return c.Finish();
}

WorldFile Race8() {  // Odd
    Course c(Look("orangebrick.png", {1, 0.6f, 0.3f}, {0.95f, 0.8f, 0.6f}, {0.48f, 0.42f, 0.36f}));
    c.Start();
    c.Flat(500);
    c.Marker("LAUNCH01", c.OnLast(0.2f, -400, 300));
    c.Marker("LAUNCH02", c.OnLast(0.5f, -400, 300));
    c.Marker("LAUNCH03", c.OnLast(0.8f, -400, 300));
    c.Marker("CHROMESHADOW", c.OnLast(0.5f, 0, 0));
    c.Zone("E:PIPERANDOM", c.OnLast(0.6f, 120, 20), {30, 30, 30});
    c.Marker("PIPERANDOM1", c.OnLast(0.9f, -60, 60));
    c.Marker("PIPERANDOM2", c.OnLast(0.9f, 60, 60));
    c.Turn('X');
    // The shaft's centre, 250, is the middle of the 500 floor, so everything at fraction 0.5 lines
    // up with it: the lifter, the DROPLIFT zone 60 above, and the SWALLOW zone 200 below, whose 70
    // by 70 matches the hole's half sizes.
    FloorHole shaft{250, 0, 70, 70};
    c.Flat(500, 320, true, &shaft);
    c.Marker("LIFTER", c.OnLast(0.5f));
    c.Zone("E:DROPLIFT", c.OnLast(0.5f, 0, 60), {30, 30, 30});
    c.Zone("E:SWALLOW", c.OnLast(0.5f, 0, -200), {70, 20, 70});
    c.Flat(500);
    c.Zone("E:SHRINK", c.OnLast(0.3f, 0, 20), {30, 30, 60});
    c.Marker("SHRINKCENTER", c.OnLast(0.4f, 0, 10));
    c.Zone("E:GROWSOUND", c.OnLast(0.75f, 0, 20), {30, 30, 150});
    c.Zone("E:GROW", c.OnLast(0.8f, 0, 20), {30, 30, 150});
    // Two upright walls, 1500 away toward -x and +z, the directions the course takes. The level
    // map leaves out only the exact name E:LIMIT, so these two count toward its box and make the
    // rest of this level appear smaller.
    c.Zone("E:LIMITX", c.OnLast(0.5f, 0, 0) + Vec3{-1500, 0, 0}, {20, 800, 1500});
    c.Zone("E:LIMITZ", c.OnLast(0.5f, 0, 0) + Vec3{0, 0, 1500}, {1500, 800, 20});
    c.Zone("E:LIMITPIPE1", c.OnLast(0.9f, -60, -300), {60, 20, 60});
    c.Zone("E:LIMITPIPE2", c.OnLast(0.9f, 60, -300), {60, 20, 60});
    c.Piece("N:JUMPSECOND", Col(0.3f, 0.4f, 0.9f), BoxShape(c.OnLast(0.65f, -120, 0) - Vec3{30, 0, 30}, c.OnLast(0.65f, -120, 8) + Vec3{30, 0, 30}));
    c.Piece("N:JUMPFIRST", Col(0.3f, 0.9f, 0.4f), BoxShape(c.OnLast(0.55f, 120, 0) - Vec3{30, 0, 30}, c.OnLast(0.55f, 120, 8) + Vec3{30, 0, 30}));
    c.Marker("JUMPPIPE1", c.OnLast(0.9f, 0, 40));
    c.Marker("JUMPPIPE2", c.OnLast(0.95f, 0, 40));
    c.SafeSpot(c.OnLast(0.5f), "[X]");
    c.SafeSpot(c.OnLast(0.6f), "[Z]");
    c.Zone("E:GRAVITY<TYPE>NORMAL</TYPE>", c.OnLast(0.95f, 0, 20), {30, 30, 150});
    c.Turn('Z');
    c.Flat(400);
    SecretUnlock(c, c.OnLast(0.5f, 110));
    c.Goal();
    return c.Finish();
}

WorldFile Race9() {  // Toob
    Course c(Look("toobchecker.png", {0.4f, 0.8f, 0.9f}, {0.6f, 0.85f, 0.95f}, {0.4f, 0.45f, 0.5f}));
    c.Start();
    c.Flat(700, 600);
    c.Marker("SPINNY", c.OnLast(0.5f, 0, 5));
    c.Marker("SAW", c.OnLast(0.2f, -200));
    // The path's first point is the saw's own marker, as it is for SAW2 and SMALLSAWPATH further
    // on; move both together.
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
    // Each exit is a pair, a position and a second point 200 further forward. In branch A both
    // have height 30, so the pair points level; in branch B the second is at 60, so that one
    // points upward.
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

WorldFile Race10() {  // Wobbly: tiles in gaps, the wavy floor
    Course c(Look("brightgreenchecker.bmp", {0.6f, 0.9f, 0.4f}, {0.75f, 0.9f, 0.6f}, {0.45f, 0.5f, 0.4f}));
    c.Start();
    // Half the length of each gap. The gap is laid at twice the value and the marker set back by
    // it, so a half of 100 gives a 200 gap with its tile 100 from either edge. The loop's count
    // must match the array.
    const float half[7] = {150, 100, 150, 175, 155, 150, 100};
    for (int i = 0; i < 7; ++i) {
        c.Flat(250);
        c.Gap(2 * half[i]);
        c.Marker("WOBBLY" + std::to_string(i + 1), c.Cursor() - c.Forward() * half[i]);
        // The extra floor after the fourth tile gives the turn something to stand on; without it
        // the corner would follow straight after the gap.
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

WorldFile Race11() {  // Sky
    Course c(Look("skychecker.png", {0.8f, 0.9f, 1}, {0.55f, 0.75f, 1}, {0.5f, 0.5f, 0.55f}));
    c.Start();
    // No Flat has been laid yet, so this hangs on what Start built, 1200 below it.
    c.Marker("CLOUDSCAPE", c.OnLast(0.5f, 0, -1200));
    c.Flat(700, 640);
    // A grid of four by four: n / 4 picks the row along the floor and n % 4 the column from -225
    // to 225. For n = 5 that is row 1 at fraction 0.4 and column 1 at -75, named POPCYLINDER6.
    for (int n = 0; n < 16; ++n)
        c.Marker("POPCYLINDER" + std::to_string(n + 1), c.OnLast(0.2f + 0.2f * (n / 4), -225.0f + 150 * (n % 4)));
    c.Zone("E:PEGS", c.OnLast(0.05f, 0, 20), {320, 30, 20});
    c.Zone("E:NOPEGS", c.OnLast(0.98f, 0, 20), {320, 30, 20});
    c.Marker("PILLAR", c.OnLast(0.0f, -330));
    c.Marker("PILLAR", c.OnLast(1.0f, 330));
    c.Turn('X');
    c.Flat(500);
    c.Marker("MAGNIFYER", c.OnLast(0.5f, 0, 60));
    c.Zone("E:HEATON", c.OnLast(0.1f, 0, 20), {30, 30, 160});
    c.Zone("E:HEATOFF", c.OnLast(0.95f, 0, 20), {30, 30, 160});
    FloorHole door{200, -75, 100, 75};
    c.Flat(400, 320, true, &door);
    // Unlike the trapdoor in Race5, this marker sits on the hole's corner: 200 - 100 = 100 along,
    // a quarter of 400, and -75 - 75 = -150 to the side.
    c.Marker("TRAPDOOR", c.OnLast(0.25f, -150, 0), 0);
    c.Zone("E:TRAPPOP", c.OnLast(0.2f, 0, 20), {30, 30, 160});
    c.Marker("FOLLOWBALLSPOT", c.OnLast(0.6f, 0, 40));
    c.Path("BallPath", {c.OnLast(0.6f), c.OnLast(0.9f), c.OnLast(1.0f, 0) + c.Forward() * 300});
    c.Turn('Z');
    c.Flat(500);
    SecretUnlock(c, c.OnLast(0.5f, 120));
    c.Goal();
    return c.Finish();
}

// Besides the world it reports where the two-player bridge has to lie. That extra parameter keeps
// it out of the race table, whose functions take none.
WorldFile Race12(Vec3& twoPlayerBridge) {  // Master: pieces of every race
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
    // The same hammer layout as in Race7, but on a leg along x, so the 300 has moved from the
    // first value to the third. The fractions and the four area corners are unchanged.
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
    // At 250 to the side, a bridge 160 wide covers 170 to 330, which stays within the half width
    // of 350 of the floors before and after the gap.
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

// ---- arenas ----

struct ArenaSpec {
    const char* file;
    LevelLook look;
    float size;  // half size of the main floor
    std::function<void(Course&, float)> extras;
};

// An arena has neither Start nor Goal. The floor and the shared markers come first, then the
// arena's own extras, which receive the half size so they can place things relative to the edge.
WorldFile Arena(const ArenaSpec& arena) {
    Course c(arena.look);
    const float h = arena.size;
    // the floor around the origin, built as one wide platform so the first leaf is floor
    c.Gap(-h);
    c.Flat(2 * h, 2 * h, false);
    // rails only at the corners leave most edges open to fall from
    c.Marker("CAMERALOOKAT", {0, 0, 0});
    const Vec3 corners[4] = {{-h * 0.6f, 0, -h * 0.6f}, {h * 0.6f, 0, -h * 0.6f}, {-h * 0.6f, 0, h * 0.6f}, {h * 0.6f, 0, h * 0.6f}};
    for (int i = 0; i < 4; ++i) {
        c.Marker("START2-" + std::to_string(i + 1), corners[i]);
        // The corners have height 0, so scaling moves them only outward or inward. With h = 600 a
        // start is at 360 on each axis, its platform at 450 and 100 up, and the safe spots at 396
        // and 180.
        c.Marker("PLATFORM", corners[i] * 1.25f + Vec3{0, 100, 0});
        c.SafeSpot(corners[i] * 1.1f + Vec3{0, 5, 0});
        c.SafeSpot(corners[i] * 0.5f + Vec3{0, 5, 0});
    }
    c.Marker("START1-1", {0, 0, 0});
    c.Marker("STANDS", {0, 0, h + 60});
    c.Marker("STANDS", {-h - 60, 0, 0}, 90);
    arena.extras(c, h);
    return c.Finish(false);
}

std::vector<ArenaSpec> Arenas() {
    // An empty function rather than an unset one, because Arena calls the extras without a check
    // and calling an empty std::function throws.
    auto none = [](Course&, float) {};
    return {
        {"levels\\arena-WarmUp", Look("pinkchecker.bmp", {0.95f, 0.6f, 0.8f}, {0.55f, 0.75f, 1}, {0.45f, 0.45f, 0.5f}), 600, none},
        {"levels\\arena-beginner", Look("orangechecker.bmp", {1, 0.75f, 0.4f}, {0.7f, 0.8f, 1}, {0.45f, 0.42f, 0.4f}), 600,
         [](Course& c, float) {
             // The lowest bit of i chooses the side in x, and the halves of the count choose z:
             // bumper 1 is at (-200, 200), bumper 4 at (200, -200).
             for (int i = 0; i < 4; ++i) Bumper(c, i + 1, {i % 2 ? 200.0f : -200.0f, 0, i < 2 ? 200.0f : -200.0f});
         }},
        {"levels\\arena-intermediate", Look("bluechecker.bmp", {0.5f, 0.6f, 1}, {0.6f, 0.7f, 0.95f}, {0.4f, 0.4f, 0.5f}), 550, none},
        {"levels\\arena-dizzy", Look("greenchecker.bmp", {0.5f, 0.85f, 0.5f}, {0.7f, 0.9f, 0.7f}, {0.42f, 0.48f, 0.42f}), 650,
         [](Course& c, float) { c.Marker("SPINNY", {0, 1, 0}); }},
        {"levels\\arena-tower", Look("yelllowchecker.png", {1, 0.85f, 0.4f}, {0.8f, 0.8f, 0.95f}, {0.45f, 0.45f, 0.42f}), 650,
         [](Course& c, float h) {
             c.Marker("MACE", {-h * 0.3f, 0, 0}, 90);
             c.Marker("MACE", {h * 0.3f, 0, 0}, 270);
             c.Marker("CATAPULT", {0, 0, h * 0.7f});
             c.Marker("TURRET", {0, 0, 0});
         }},
        {"levels\\arena-up", Look("purplechecker.bmp", {0.75f, 0.55f, 1}, {0.85f, 0.75f, 1}, {0.45f, 0.4f, 0.5f}), 600,
         [](Course& c, float h) {
             c.Marker("LIFTER200", {0, 1, h - 80});
             // The ledge starts exactly at the floor's +z edge and its top is at 200, the number
             // in the lifter's name; the lifter stands 80 inside that edge.
             c.Piece("ledge", Tex("purplebrick.png"), BoxShape({-h, 0, h}, {h, 200, h + 250}, 128));
         }},
        {"levels\\arena-expert", Look("redchecker.bmp", {1, 0.5f, 0.5f}, {0.9f, 0.7f, 0.65f}, {0.45f, 0.38f, 0.38f}), 650,
         [](Course& c, float h) {
             c.Marker("FAN", {h * 0.9f, 0, 0}, 0);
             c.Marker("FANSUPER", {-h * 0.9f, 0, 0}, 180);
         }},
        {"levels\\arena-Odd", Look("orangebrick.png", {1, 0.6f, 0.3f}, {0.95f, 0.8f, 0.6f}, {0.48f, 0.42f, 0.36f}), 600,
         [](Course& c, float) { c.Zone("E:GRAVITY<TYPE>NORMAL</TYPE>", {0, 20, 0}, {60, 30, 60}); }},
        {"levels\\arena-Toob", Look("toobchecker.png", {0.4f, 0.8f, 0.9f}, {0.6f, 0.85f, 0.95f}, {0.4f, 0.45f, 0.5f}), 600,
         [](Course& c, float) {
             for (int i = 0; i < 5; ++i) {
                 // Five bumpers on a circle of radius 250, 72 degrees apart, the first on the +x
                 // axis.
                 float a = i * 2 * kPi / 5;
                 Bumper(c, i + 1, {std::cos(a) * 250, 0, std::sin(a) * 250});
             }
         }},
        {"levels\\arena-Wobbly", Look("brightgreenchecker.bmp", {0.6f, 0.9f, 0.4f}, {0.75f, 0.9f, 0.6f}, {0.45f, 0.5f, 0.4f}), 600,
         [](Course& c, float) {
             c.Marker("WOBBLY1", {0, 1, 0});
         }},
        {"levels\\arena-Sky", Look("skychecker.png", {0.8f, 0.9f, 1}, {0.55f, 0.75f, 1}, {0.5f, 0.5f, 0.55f}), 650,
         [](Course& c, float h) {
             // Six by six at a spacing of 150. Starting at -375, which is two and a half spacings,
             // centres the grid on the origin.
             for (int n = 0; n < 36; ++n) c.Marker("POPCYLINDER" + std::to_string(n + 1), {-375.0f + 150 * (n % 6), 0, -375.0f + 150 * (n / 6)});
             for (int n = 0; n < 24; ++n) {
                 // Six cylinders to a side, 60 inside the edge. The signs of t change so that the
                 // numbering runs round the floor without jumping back: side 0 goes toward +x,
                 // side 1 toward +z, side 2 toward -x and side 3 toward -z. EDGECYLINDER7, n = 6,
                 // is at (590, 0, -375).
                 int side = n / 6, k = n % 6;
                 float t = -375.0f + 150 * k, e = h - 60;
                 Vec3 p = side == 0 ? Vec3{t, 0, -e} : side == 1 ? Vec3{e, 0, t} : side == 2 ? Vec3{-t, 0, e} : Vec3{-e, 0, -t};
                 c.Marker("EDGECYLINDER" + std::to_string(n + 1), p);
             }
             c.Marker("PILLAR", {h + 200, 0, h + 200});
             c.Marker("PILLAR", {-h - 200, 0, -h - 200});
         }},
        {"levels\\arena-Master", Look("greyoutlinechecker.png", {0.7f, 0.7f, 0.75f}, {0.6f, 0.6f, 0.7f}, {0.45f, 0.45f, 0.48f}), 650,
         [](Course& c, float) {
             c.Zone("E:LAUNCH", {0, 5, 0}, {40, 10, 40});
             c.Marker("LAUNCHPOINT", {0, 30, 0});
         }},
    };
}

struct RaceSpec {
    const char* file;
    WorldFile (*make)();
};

// The file names do not follow the function numbers: Race3 writes level2, Race9 writes level8 and
// Race10 writes level7. Go by this table when looking for a level's code.
const RaceSpec kRaces[] = {
    {"levels\\level1", Race1},  {"levels\\levelcascade", Race2}, {"levels\\level2", Race3},  {"levels\\level3", Race4},
    {"levels\\level4", Race5},  {"levels\\levelup", Race6},      {"levels\\level5", Race7},  {"levels\\level6", Race8},
    {"levels\\level8", Race9},  {"levels\\level7", Race10},      {"levels\\level9", Race11},
};

}  // namespace

void GenerateLevels(Output& out) {
    // Names come without an extension; each world gives a meshworld file and a 400 pixel map for
    // the contact sheet.
    auto write = [&out](const std::string& file, const WorldFile& world) {
        out.Binary(file + ".meshworld", EncodeMeshWorld(world));
        out.Sheet("map " + file, LevelMap(world, 400));
    };
    for (const RaceSpec& r : kRaces) write(r.file, r.make());
    // The party-race bridge is attached without a transform, so it is modelled where the Master course needs it.
    Vec3 b;
    // This must come before the bridge is written, since Race12 fills in b. The box then reaches
    // 150 each way along z, closing the 300 gap, with its top at the floor's height and 15 of
    // thickness below.
    write("levels\\level10", Race12(b));
    out.Binary("Levels\\Level10-2PBridge.meshworld",
               EncodeMeshWorld(ObjectWorldOf({{"bridge", Tex("greyoutlinechecker.png"), BoxShape(b - Vec3{80, 15, 150}, b + Vec3{80, 0, 150}, 128)}})));
    for (const ArenaSpec& a : Arenas()) write(a.file, Arena(a));
}

}  // namespace content
