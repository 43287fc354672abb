// The Warm-Up race: a gentle course with a sign, an archway and a glass pane.

#include "content/generator/levels/LevelKit.h"

namespace content {

WorldFile Race1() {
    Course c(RaceLook(1));
    c.Start();
    c.Flat(500);
    c.Marker("SIGN", c.OnLast(0.5f, -120), c.Heading());
    // a rose arch drawn over the balls, and a glass pane drawn last
    Vec3 arch = c.OnLast(0.7f);
    Strips archway = BoxShape(arch + Vec3{-175, 0, -12}, arch + Vec3{-162, 170, 12});
    Append(archway, BoxShape(arch + Vec3{162, 0, -12}, arch + Vec3{175, 170, 12}));
    Strips roses;
    for (int i = 0; i < 9; ++i) {
        float a0 = 3.14159265f * i / 9, a1 = 3.14159265f * (i + 1) / 9;
        Vec3 p0 = arch + Vec3{168 * std::cos(a0), 170 + 80 * std::sin(a0), 0}, p1 = arch + Vec3{168 * std::cos(a1), 170 + 80 * std::sin(a1), 0};
        Append(archway, Rod(p0, p1, 8, 8, 5));
        Append(roses, SphereShape((p0 + p1) * 0.5f + Vec3{0, 0, i % 2 ? -9.0f : 9.0f}, {13, 13, 13}, 3, 6));
    }
    for (float side : {-168.0f, 168.0f})
        for (float y : {40.0f, 95.0f, 140.0f}) Append(roses, SphereShape(arch + Vec3{side, y, 12}, {11, 11, 11}, 3, 6));
    c.Piece("O:archway", Col(0.97f, 0.96f, 0.92f, 1, 0.3f), archway);
    c.Piece("O:roses(NOCOLLIDE)", Col(1, 0.4f, 0.6f, 1, 0.3f), roses);
    c.Ramp(300, -60);
    // The slope is slick: a ball coasts down it and cannot be steered until just past its foot.
    Surface(c, "N:NOCONTROL", Col(0.7f, 0.85f, 1, 1, 0.9f), 0.1f, 0.95f);
    c.Flat(300);
    c.Piece("T:glass", Col(0.7f, 0.9f, 1, 0.35f, 1), BoxShape(c.OnLast(0.2f, 175, 0), c.OnLast(0.8f, 180, 120)));
    c.Turn('X');
    c.Flat(600);
    c.Zone("E:ACTION<ONCE>TRUE</ONCE><SCORE>250</SCORE>", c.OnLast(0.5f, 0, 20), {30, 30, 150});
    c.Ramp(300, 80);
    c.Flat(300);
    c.Turn('Z');
    c.Flat(500, 360);
    c.Piece("arrow", Tex("arrow1.png"), {Quad(c.OnLast(0.5f, -60, 1), Vec3{0, 0, 120}, Vec3{120, 0, 0})});
    // A small enemy ball circles its spot by the rail and runs from a ball that comes near, as
    // far as its home allows.
    c.Marker("BADBALL<SIZE>15</SIZE><HOME>250</HOME><SPINDISTANCE>40</SPINDISTANCE><CHASE>300</CHASE>",
             c.OnLast(0.4f, 110, 0));
    c.Step(40);
    c.Flat(400);
    c.Goal();
    return c.Finish();
}

}  // namespace content
