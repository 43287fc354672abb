// The Tower race: maces that fall across the track, the windmill whose sails sweep it, a
// trapdoor beside the line, the drawbridge over the gap, a catapult on a spur and the chomper.

#include "content/generator/levels/LevelKit.h"

namespace content {

WorldFile Race5() {
    Course c(RaceLook(5));
    c.Start();
    // Two maces stand by the left rail and fall across the track toward +x, out of step.
    c.Flat(700);
    Across(c, "E:MACETRIGGER", 0.05f);
    c.Marker("MACE", c.OnLast(0.4f, -300));
    c.Marker("MACE", c.OnLast(0.75f, -300));
    c.Marker("TURRET", c.OnLast(0.55f, 330, -40));
    c.Flat(150);
    c.Turn('X');
    // The windmill turns about x over the track: its sails sweep down across it.
    c.Flat(500);
    c.Marker("WINDMILL", c.OnLast(0.6f, 0, 335));
    // The trapdoor opens under a ball that strays onto it, beside the line.
    FloorHole trap{150, 100, 60, 47.5f};
    c.Flat(300, 320, true, &trap);
    c.Marker("TRAPDOOR", c.OnLast(0.5f, 100, 0));
    // The drawbridge stands on the far side of the gap and falls back across it when a ball
    // comes up to it.
    c.Flat(400);
    Across(c, "E:OPENSESAME", 0.2f);
    GuardGap(c, "D");
    c.Gap(360);
    c.Marker("DRAWBRIDGE", c.Cursor());
    c.Flat(400);
    ReleaseGuard(c);
    // A catapult on a spur to the right throws a ball that rolls into its cup back over the
    // track toward -z.
    c.Piece("spur", c.Look().floor, BoxShape(c.OnLast(0.5f, 160, -40) - Vec3{110, 0, 0}, c.OnLast(0.5f, 420, 0) + Vec3{110, 0, 0}, 128));
    c.Marker("CATAPULT", c.OnLast(0.5f, 180, 0));
    c.Turn('Z');
    // The chomper sits in a pit by the track and bites at a ball that passes.
    c.Flat(500);
    c.Marker("CHOMPER", c.OnLast(0.5f, -230, 20));
    c.Piece("pit", Col(0.35f, 0.25f, 0.2f), BoxShape(c.OnLast(0.5f, -290, -60) - Vec3{0, 0, 70}, c.OnLast(0.5f, -170, -20) + Vec3{0, 0, 70}));
    Across(c, "E:BITE", 0.45f);
    SecretUnlock(c, c.OnLast(0.8f, 120, 0));
    c.Goal();
    return c.Finish();
}

}  // namespace content
