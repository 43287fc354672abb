// The Up race: a lifter up a step, a speed cylinder that flings the ball up onto a deck, a
// vacuum tube up a wall and the time button.

#include "content/generator/levels/LevelKit.h"

namespace content {

namespace {

// The vacuum tube from its intake on the floor to its spout at `outlet` (straight ahead along
// the course, higher up): a glass bell over the intake with a hazard ring on the floor round
// it, a glass tube up, a metal knee with the motor's cap on it, and a glass run to the spout;
// metal rings all along. Only drawn (the board moves the ball), the glass over the balls so
// that the ball in it shows.
void VacuumTube(Course& c, Vec3 intake, Vec3 outlet) {
    const std::string drawn = "(NOCOLLIDE)(NOSHADOW)";
    const Vec3 up{0, 1, 0}, f = c.Forward(), s = c.Side();
    constexpr float kRadius = 36, kBellFoot = 62, kBellTop = 112;
    const Vec3 knee{intake.x, outlet.y, intake.z};
    const float run = std::fabs(Dot(outlet - knee, f));
    Strips glass, metal, rings, hazard, dark;
    // the bell: a glass cone open at the bottom, seen from outside and in
    Strip bell = Band(Ring(intake + up * kBellFoot, 72, 16), Ring(intake + up * kBellTop, kRadius, 16), intake + up * 40);
    glass.push_back(bell);
    FlipStrip(bell);
    glass.push_back(bell);
    Append(rings, PipeRing(intake + up * (kBellFoot + 3), up, f, s, 70, 78, 4, 0, 360, 16, true));
    // the floor round the intake: a hazard ring and the dark grate the air is drawn through
    Append(hazard, PipeRing(intake + up * 0.5f, up, f, s, 48, 70, 0.1f, 0, 360, 16, false));
    dark.push_back(Polygon(Ring(intake + up * 0.6f, 48, 16), up));
    // up, then along
    glass.push_back(TubeArc(intake + up * kBellTop, knee - up * 40, f, s, kRadius, 0, 360, 14, false));
    glass.push_back(TubeArc(knee + f * 40, outlet, s, up, kRadius, 0, 360, 14, false));
    for (float y = kBellTop + 10; y < knee.y - intake.y - 50; y += 55)
        Append(rings, PipeRing(intake + up * y, up, f, s, kRadius - 1, kRadius + 5, 5, 0, 360, 14, false));
    for (float x = 60; x < run - 20; x += 55) Append(rings, PipeRing(knee + f * x, f, s, up, kRadius - 1, kRadius + 5, 5, 0, 360, 14, false));
    // the knee and the motor's cap on it, its vents dark
    Append(metal, SphereShape(knee, {48, 48, 48}, 6, 14));
    Append(metal, PipeRing(knee - up * 40, up, f, s, kRadius - 2, kRadius + 10, 8, 0, 360, 14, true));
    Append(metal, PipeRing(knee + f * 40, f, s, up, kRadius - 2, kRadius + 10, 8, 0, 360, 14, true));
    Append(metal, Rod(knee + up * 30, knee + up * 86, 42, 42, 14));
    Append(metal, HalfSphere(knee + up * 86, 42, true, 4, 14));
    for (int i = 0; i < 6; ++i)
        Append(dark, Rod(knee + up * (40 + i * 7.0f), knee + up * (43 + i * 7.0f), 43, 43, 14));
    // the spout: a wide striped lip where the ball comes out
    Append(hazard, PipeRing(outlet - f * 6, f, s, up, kRadius - 2, kRadius + 12, 6, 0, 360, 14, true));
    // brackets that hold the rising tube to the wall
    for (float y : {140.0f, 230.0f}) Append(metal, Rod(intake + up * y, intake + up * y + f * 90, 5, 5, 6));
    Dressing d;
    AddTo(d, "O:tube" + drawn, Col(0.6f, 0.82f, 0.95f, 0.35f, 1), glass);
    AddTo(d, "tubemetal" + drawn, Col(0.72f, 0.75f, 0.82f, 1, 0.8f), metal);
    AddTo(d, "tuberings" + drawn, Col(0.55f, 0.58f, 0.66f, 1, 0.8f), rings);
    AddTo(d, "tubehazard" + drawn, Tex("hazard.png"), hazard);
    AddTo(d, "tubedark" + drawn, Col(0.08f, 0.07f, 0.1f), dark);
    c.Dress(d);
}

}  // namespace

WorldFile Race6() {
    Course c(RaceLook(6));
    // The race camera is drawn toward its path at height 0, so the climb starts below it and
    // ends above it: the ball stays near the middle of the view all the way up.
    c.Step(400);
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
    // Drawn over the balls, like the vacuum tube's glass: a ball behind the net shows through it.
    c.Piece("O:net(NOCOLLIDE)", Col(0.9f, 0.9f, 1, 0.25f, 1), BoxShape(net - Vec3{160, 20, 2}, net + Vec3{160, 740, 2}));
    const Vec3 wall = c.Cursor() + c.Forward() * 320;
    c.Piece("backstop", Tex("cliff.png"),
            BoxShape(wall - c.Side() * 175, wall + c.Forward() * 40 + c.Side() * 175 + Vec3{0, 900, 0}, 128));
    c.Turn('X');
    // The vacuum tube takes the ball in on the line before the wall and shoots it out on the
    // floor above.
    c.Flat(500);
    const Vec3 intake = c.OnLast(0.8f);
    c.Marker("VAC-IN1", intake);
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
    // It rises in glass in front of the wall, turns over its top in a metal knee under the
    // motor's cap and runs on to its spout on this floor, where the ball shoots out.
    VacuumTube(c, intake, c.OnLast(0.15f, 0, 60));
    c.Marker("VAC-VEC1", c.OnLast(0.5f, 0, 60));
    // The shot ball leaves the outlet small and pops back to its size just past it.
    c.Zone("E:VACPOPOUT", c.OnLast(0.3f, 0, 40), {20, 50, 150});
    c.Zone("E:UNHELPINERTIA", c.OnLast(0.5f, 0, 20), {20, 30, 150});
    SecretUnlock(c, c.OnLast(0.9f, 110, 0));
    c.Goal();
    return c.Finish();
}

}  // namespace content
