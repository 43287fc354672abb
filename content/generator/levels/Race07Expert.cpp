// The Expert race: the hammer's yard, tailwind fans, two saws that each cut one of a pair of
// bridges, the judges by the big jump with the bell over it.

#include "content/generator/levels/LevelKit.h"

namespace content {

namespace {

// Two bridges side by side over the gap just jumped, in one saw's group; the saw's break spot
// between them.
void BridgePair(Course& c, int group, float angle) {
    Vec3 middle = c.Cursor() - c.Forward() * 150;
    const std::string g = std::to_string(group);
    c.Marker("SAW" + g + "-BREAK", middle);
    c.Marker("BRIDGE" + g, middle + c.Side() * -80, angle);
    c.Marker("BRIDGE" + g + "NEG", middle + c.Side() * 80, angle);
}

}  // namespace

WorldFile Race7() {
    Course c(RaceLook(7));
    c.Start();
    // Fans by the rail that blow along the course into the hammer's yard.
    c.Marker("FAN", c.OnLast(0.2f, 140, 0), 270);
    // The hammer's yard: it is called on the first stretch, chases on the second (its area) and
    // smashes where it stands first, off the line.
    c.Flat(300, 600);
    c.Zone("E:CALLHAMMER", c.OnLast(0.3f, 0, 20), {300, 30, 30});
    c.Marker("FANUPSLOW", c.OnLast(0.2f, -150, 0), 270);
    c.Flat(300, 600);
    c.Zone("E:HAMMERCHASE", c.OnLast(0.05f, 0, 20), {300, 30, 20});
    c.Marker("BONK", c.OnLast(0.6f, 190, 0));
    c.Marker("HAMMERSAFESMACK", c.OnLast(0.95f, -230, 0));
    c.Marker("HAMMERAREA1", c.OnLast(0.0f, -300));
    c.Marker("HAMMERAREA2", c.OnLast(0.0f, 300));
    c.Marker("HAMMERAREA3", c.OnLast(0.85f, -300));
    c.Marker("HAMMERAREA4", c.OnLast(0.85f, 300));
    c.Flat(400, 600);
    Strips spikes;
    for (int i = 0; i < 5; ++i) Append(spikes, CylinderShape(c.OnLast(0.15f + 0.17f * i, -270), 14, 0, 40, 6));
    c.Piece("spikes", Col(0.6f, 0.6f, 0.65f, 1, 1), spikes);
    c.Zone("E:BREAK", c.OnLast(0.5f, -270, 20), {12, 20, 170});
    c.Flat(150);
    c.Turn('X');
    // Saw 1 waits beside the course and cuts toward -z across the bridge pair.
    c.Zone("E:ALERTSAW1", c.OnLast(0.5f, 0, 20), {160, 30, 30});
    c.Flat(500);
    c.Zone("E:ACTIVATESAW1", c.OnLast(0.05f, 0, 20), {30, 30, 160});
    GuardGap(c, "1");
    c.Gap(300);
    BridgePair(c, 1, 0);
    c.Marker("SAWBLADE1", c.Cursor() - c.Forward() * 150 + c.Side() * 700);
    // The judges watch the big jump; the bell hangs over it.
    c.Flat(500);
    ReleaseGuard(c);
    c.Zone("E:ALERTJUDGES", c.OnLast(0.1f, 0, 20), {30, 30, 160});
    for (float at : {0.35f, 0.55f, 0.75f}) c.Marker("JUDGE", c.OnLast(at, -260));
    c.Ramp(200, 50);
    c.Zone("E:JUMP", c.OnLast(0.95f, 0, 5), {10, 10, 160});
    c.Gap(100, 120);
    Vec3 bell = c.Cursor() - c.Forward() * 50;
    c.Marker("BELL", bell + Vec3{0, 330, 0});
    c.Zone("E:BELL", bell + Vec3{0, 60, 0}, {30, 110, 160});
    c.Flat(500);
    c.Zone("E:SCORE8", c.OnLast(0.15f, 0, 20), {60, 30, 160});
    c.Turn('Z');
    // Saw 2 waits to the left and cuts toward +x across the second pair.
    c.Flat(500);
    c.Zone("E:ALERTSAW2", c.OnLast(0.05f, 0, 20), {160, 30, 30});
    c.Zone("E:ACTIVATESAW2", c.OnLast(0.15f, 0, 20), {160, 30, 30});
    GuardGap(c, "2");
    c.Gap(300);
    BridgePair(c, 2, 90);
    c.Marker("SAWBLADE2", c.Cursor() - c.Forward() * 150 + c.Side() * -700);
    c.Flat(400);
    ReleaseGuard(c);
    SecretUnlock(c, c.OnLast(0.3f, 120));
    c.Goal();
    return c.Finish();
}

}  // namespace content
