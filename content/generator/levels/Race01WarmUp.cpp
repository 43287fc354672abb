// The Warm-Up race: a gentle course with a sign, an archway and a glass pane.

#include "content/generator/levels/LevelKit.h"

namespace content {

WorldFile Race1() {
    Course c(Look("pinkchecker.bmp", {0.95f, 0.6f, 0.8f}, {0.55f, 0.75f, 1}, {0.45f, 0.45f, 0.5f}));
    c.Start();
    c.Flat(500);
    c.Marker("SIGN", c.OnLast(0.5f, -120), c.Heading());
    // an archway drawn over the balls, and a glass pane drawn last
    Vec3 arch = c.OnLast(0.7f);
    Strips archway = BoxShape(arch + Vec3{-175, 0, -15}, arch + Vec3{-160, 220, 15});
    Append(archway, BoxShape(arch + Vec3{160, 0, -15}, arch + Vec3{175, 220, 15}));
    Append(archway, BoxShape(arch + Vec3{-175, 200, -15}, arch + Vec3{175, 230, 15}));
    c.Piece("O:archway", Col(0.95f, 0.75f, 0.9f, 1, 0.4f), archway);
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
