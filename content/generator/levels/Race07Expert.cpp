// The Expert race: hammer, fans, saws, breakable bridges, judges, bell.

#include "content/generator/levels/LevelKit.h"

namespace content {

WorldFile Race7() {
    Course c(Look("redchecker.bmp", {1, 0.5f, 0.5f}, {0.9f, 0.7f, 0.65f}, {0.45f, 0.38f, 0.38f}));
    c.Start();
    c.Flat(800, 600);
    c.Zone("E:CALLHAMMER", c.OnLast(0.1f, 0, 20), {300, 30, 30});
    c.Zone("E:HAMMERCHASE", c.OnLast(0.3f, 0, 20), {300, 30, 30});
    c.Marker("BONK", c.OnLast(0.6f, 0, 0));
    c.Marker("HAMMERSAFESMACK", c.OnLast(0.95f, 0, 0));
    c.Marker("HAMMERAREA1", c.OnLast(0.2f, -300));
    c.Marker("HAMMERAREA2", c.OnLast(0.2f, 300));
    c.Marker("HAMMERAREA3", c.OnLast(1.0f, -300));
    c.Marker("HAMMERAREA4", c.OnLast(1.0f, 300));
    c.Marker("FAN", c.OnLast(0.5f, 380, 40), 0);
    Strips spikes;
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
    c.Marker("BRIDGE2", g2 + c.Side() * -80, 90);
    c.Marker("BRIDGE2NEG", g2 + c.Side() * 80, 90);
    c.Flat(400);
    c.Marker("BELL", c.OnLast(0.6f, 0, 260));
    c.Zone("E:BELL", c.OnLast(0.6f, 0, 20), {150, 30, 30});
    SecretUnlock(c, c.OnLast(0.3f, 120));
    c.Goal();
    return c.Finish();
}

}  // namespace content
