// The Tower race: trapdoors, the catapult, the mace, the windmill and the chomper.

#include "content/generator/levels/LevelKit.h"

namespace content {

WorldFile Race5() {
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
    c.Marker("CATAPULT", c.OnLast(0.5f, 360, 0));
    c.Zone("E:OPENSESAME", c.OnLast(0.9f, 0, 20), {30, 30, 200});
    c.Gap(360);  // the drawbridge falls across this gap, hinged on its far side
    c.Marker("DRAWBRIDGE", c.Cursor() - Vec3{0, 0, 0});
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

}  // namespace content
