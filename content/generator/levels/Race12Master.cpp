// The Master race: pieces of every race, falling bridges over a gap that the hammer knocks
// away once it is called behind them, a hammer field, blockdawgs and a launch pad that fires the
// ball up against a deflector and over a gap.

#include "content/generator/levels/LevelKit.h"

namespace content {

namespace {

// The falling bridges span this much of the course (their pieces are modelled to it).
constexpr float kBridgeGap = 320;
const Material kDeflector = Col(0.85f, 0.75f, 0.3f, 1, 0.8f);

// The gap with its two falling bridges side by side and, beside them, the place of the bridge
// that only a party race has (the board attaches it; it is modelled where it is placed).
void FallingBridges(Course& c, Vec3& partyLow, Vec3& partyHigh) {
    c.Gap(kBridgeGap);
    const Vec3 middle = c.Cursor() - c.Forward() * (kBridgeGap / 2);
    c.Marker("BBRIDGE1", middle + c.Side() * -80);
    c.Marker("BBRIDGE2", middle + c.Side() * 80);
    const Vec3 lane = middle + c.Side() * 230;
    const Vec3 half = Extent(c, kBridgeGap / 2 + 20, 0, 70);
    partyLow = lane - half - Vec3{0, 15, 0};
    partyHigh = lane + half;
}

// The hammer's field: called as the ball leaves the bridges, it chases inside its four corners;
// its strikes knock down the posts standing near them.
void HammerField(Course& c) {
    c.Flat(900, 600);
    c.Zone("E:CALLHAMMER", c.OnLast(0.05f, 0, 20), Extent(c, 30, 30, 300));
    c.Zone("E:HAMMERCHASE", c.OnLast(0.25f, 0, 20), Extent(c, 30, 30, 300));
    c.Marker("BONK", c.OnLast(0.55f, 180));
    c.Marker("HAMMERSAFESMACK", c.OnLast(0.95f, 200));
    c.Marker("HAMMERAREA1", c.OnLast(0.3f, -300));
    c.Marker("HAMMERAREA2", c.OnLast(0.3f, 300));
    c.Marker("HAMMERAREA3", c.OnLast(0.9f, -300));
    c.Marker("HAMMERAREA4", c.OnLast(0.9f, 300));
    // A ball that breaks here comes back short of the hammer's reach (the spots inside it go, see
    // Race12), on this side of the gap: the bridges are gone by then.
    c.SafeSpot(c.OnLast(0.08f));
    int n = 0;
    for (float f : {0.4f, 0.6f, 0.8f})
        for (float side : {-170.0f, 170.0f}) c.Marker("POPCYLINDER" + std::to_string(++n), c.OnLast(f, side));
}

// The launch pad fires the ball straight up into a deflector that turns it forward, over a gap
// and onto a higher floor far beyond.
void LaunchPad(Course& c) {
    constexpr float kPad = 0.7f, kPoint = 0.9f, kDeflectorHeight = 150, kSlope = 30;
    c.Flat(400);
    c.Zone("E:LAUNCH", c.OnLast(kPad, 0, 5), Extent(c, 40, 10, 60));
    c.Piece("launchpad(NOCOLLIDE)", Col(1, 0.3f, 0.2f, 1, 0.8f), CylinderShape(c.OnLast(kPad), 55, 55, 3, 16));
    c.Marker("EXPLODEHELPER", c.OnLast(kPad));
    c.Marker("LAUNCHPOINT", c.OnLast(kPoint, 0, 30));
    // A slab tipped up toward the course's way; its underside takes the ball.
    const Vec3 at = c.OnLast(kPoint, 0, kDeflectorHeight);
    const float turn = c.Forward().x < 0 ? -kSlope : kSlope;
    const Strips slab = BoxShape({-90, 0, -90}, {90, 12, 90}, 64);
    c.Piece("deflector", kDeflector, c.Forward().x < 0 ? Rot(slab, 0, 0, turn, at) : Rot(slab, turn, 0, 0, at));
    c.Gap(650, -100);
}

}  // namespace

WorldFile Race12(Vec3& partyLow, Vec3& partyHigh) {
    Course c(RaceLook(12));
    c.Start();
    // Each stretch wears an earlier race's floor with this race's gold: first the Dizzy boards
    // with a tipper, a gluebie and bumpers, the Intermediate bridge swinging beside the way.
    c.Restyle(Gilded(4));
    c.Flat(600, 400);
    c.Marker("TIPPER", c.OnLast(0.35f, 30, 1), 0);
    c.Marker("GLUEBIE", c.OnLast(0.75f, 130));
    for (int i = 0; i < 4; ++i) Bumper(c, i + 1, c.OnLast(0.2f + 0.2f * i, i % 2 ? 140.0f : -140.0f));
    c.Marker("BRIDGE", c.OnLast(0.5f, -200, 0));
    c.Turn('X');
    // tar beside the way
    c.Flat(500);
    const Vec3 pool = c.OnLast(0.5f, 105, 1);
    c.Piece("N:TARPIT", kTar, {Quad(pool + Vec3{-120, 0, -45}, Vec3{0, 0, 90}, Vec3{240, 0, 0})});
    c.Marker("TarBubble1", pool + Vec3{-60, 0, 0});
    c.Marker("TarBubble2", pool + Vec3{60, 0, 0});
    c.Marker("SIGN-TARPIT", c.OnLast(0.2f, 150), c.Heading());
    c.Turn('Z');
    c.Restyle(Gilded(5));  // the Tower's flagstones before the falling bridges
    c.Flat(300, 700);
    FallingBridges(c, partyLow, partyHigh);
    c.Restyle(Gilded(7));  // the Expert's bench under the hammer
    HammerField(c);
    c.Turn('X');
    c.Restyle(Gilded(9));  // the Toob's steel for the blockdawgs
    c.Flat(600, 440);
    c.Marker("BLOCKDAWG1", c.OnLast(0.3f, 130));
    c.Path("DAWGPATH1", {c.OnLast(0.2f, 130), c.OnLast(0.5f, 140), c.OnLast(0.8f, 130)});
    c.Marker("BLOCKDAWG2", c.OnLast(0.7f, -140));
    c.Path("DAWGPATH2", {c.OnLast(0.6f, -140), c.OnLast(0.8f, -135), c.OnLast(0.95f, -140)});
    c.Restyle(Gilded(8));  // the Odd race's op-art under the launch pad
    LaunchPad(c);
    c.Restyle(Gilded(11));  // the Sky's marble for the long way home
    c.Flat(1100, 400);
    SecretUnlock(c, c.OnLast(0.3f, 130));
    c.MarkerWithMaterial("SMALLFLAG", c.OnLast(0.95f, -210, 90), c.Heading(), Tex("flagcloth.png"));
    c.Turn('Z');
    // the super catapult beside the last stretch, its arm along it
    c.Restyle(RaceLook(12));
    c.Flat(400);
    c.Marker("CATAPULT", c.OnLast(0.05f, 110));
    c.Goal(300, 320, Course::GoalSign::Round);
    WorldFile world = c.Finish();
    // No safe spot inside the hammer's field: it keeps striking where it last aimed, and a ball
    // waiting there would be struck again and again.
    Box field{{1e9f, 0, 1e9f}, {-1e9f, 0, -1e9f}};
    for (const WorldMarker& m : world.markers) {
        if (m.name.rfind("HAMMERAREA", 0) != 0) continue;
        field.min = {std::fmin(field.min.x, m.position.x), 0, std::fmin(field.min.z, m.position.z)};
        field.max = {std::fmax(field.max.x, m.position.x), 0, std::fmax(field.max.z, m.position.z)};
    }
    std::erase_if(world.markers, [&](const WorldMarker& m) {
        return m.name.rfind("SAFESPOT", 0) == 0 && m.position.x > field.min.x && m.position.x < field.max.x &&
               m.position.z > field.min.z && m.position.z < field.max.z;
    });
    return world;
}

}  // namespace content
