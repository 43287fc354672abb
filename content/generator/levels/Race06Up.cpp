// The Up race: a lifter up a step, a speed cylinder that flings the ball up onto a deck, a
// vacuum tube up a wall and the time button.

#include "content/generator/levels/LevelKit.h"

namespace content {

WorldFile Race6() {
    Course c(RaceLook(6));
    c.Start();
    c.Flat(500);
    c.Marker("TIMEBUTTON", c.OnLast(0.6f, 80, 0));
    // The lifter fills the gap at the lower floor and carries the ball up to the next one.
    GuardGap(c, "L");
    c.Gap(140);
    c.Marker("LIFTER300", c.Cursor() - c.Forward() * 70);
    c.Step(-300);
    c.Flat(500);
    ReleaseGuard(c);
    c.Zone("E:HELPINERTIA", c.OnLast(0.2f, 0, 20), {150, 30, 40});
    // The speed cylinder at the end flings the ball over the gap and up onto the deck, where a
    // net (a trajectory zone) catches it and lets it down; the backstop past the deck's corner
    // stops a ball the net missed, and the landing does not make it dizzy.
    c.Marker("SPEEDCYLINDER", c.OnLast(0.95f, 0, -25), 0);
    Across(c, "E:NODIZZY<TIME>300</TIME>", 0.8f);
    GuardGap(c, "S");
    c.Gap(700);
    c.Step(-300);
    c.Flat(900);
    ReleaseGuard(c);
    const Vec3 net = c.OnLast(0.33f, 0, 40);
    c.Zone("E:TRAJECTORY<X>0</X><Y>-8</Y><Z>4</Z>", net + Vec3{0, 360, 0}, {160, 380, 50});
    c.Piece("net(NOCOLLIDE)", Col(0.9f, 0.9f, 1, 0.25f, 1), BoxShape(net - Vec3{160, 20, 2}, net + Vec3{160, 740, 2}));
    const Vec3 wall = c.Cursor() + c.Forward() * 320;
    c.Piece("backstop", Tex("cliff.png"),
            BoxShape(wall - c.Side() * 175, wall + c.Forward() * 40 + c.Side() * 175 + Vec3{0, 900, 0}, 128));
    c.Turn('X');
    // The vacuum tube takes the ball in on the line before the wall and shoots it out on the
    // floor above.
    c.Flat(500);
    const Vec3 intake = c.OnLast(0.8f);
    c.Marker("VAC-IN1", intake);
    c.Piece("T:tube(NOCOLLIDE)", Col(0.6f, 0.8f, 0.9f, 0.4f, 1), CylinderShape(intake + Vec3{0, 60, 0}, 35, 35, 260, 12));
    Strips rings;
    for (float y : {70.0f, 150.0f, 230.0f, 310.0f}) Append(rings, CylinderShape(intake + Vec3{0, y, 0}, 39, 39, 8, 12));
    c.Piece("tuberings(NOCOLLIDE)", Col(0.75f, 0.78f, 0.85f, 1, 0.8f), rings);
    const Vec3 foot = c.Cursor();
    c.Step(-250);
    // The wall reaches a little back over the floor below and up past the floor above, so none
    // of its faces lies in a floor's face. The course runs toward -x here: the box's low corner
    // is the far one.
    c.Piece("wall", Tex("cliff.png"),
            BoxShape(foot + c.Forward() * 30 - c.Side() * 160 - Vec3{0, 20, 0},
                     foot - c.Forward() * 10 + c.Side() * 160 + Vec3{0, 262, 0}, 128));
    c.Flat(500);
    c.Marker("VAC-OUT1", c.OnLast(0.15f, 0, 60));
    c.Marker("VAC-VEC1", c.OnLast(0.5f, 0, 60));
    // The shot ball leaves the outlet small and pops back to its size just past it.
    c.Zone("E:VACPOPOUT", c.OnLast(0.3f, 0, 40), {20, 50, 150});
    c.Zone("E:UNHELPINERTIA", c.OnLast(0.5f, 0, 20), {20, 30, 150});
    SecretUnlock(c, c.OnLast(0.9f, 110, 0));
    c.Goal();
    return c.Finish();
}

}  // namespace content
