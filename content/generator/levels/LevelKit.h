#pragma once
// What the race and arena levels share: their looks, bumpers, the arena unlock spot and extras.

#include "content/generator/Course.h"
#include "content/generator/Output.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace content {


inline const Material kTar = Tex("tar.png", 0.6f, 0.6f, 0.6f);

// The look of race n (1-12, tournament order), which its arena wears too.
const LevelLook& RaceLook(int race);
// An earlier race's floors with the Master race's gold edges and columns.
LevelLook Gilded(int race);

// Half sizes of a box laid out along the course: along it, up, and across it.
inline Vec3 Extent(const Course& c, float along, float up, float across) {
    Vec3 f = c.Forward(), s = c.Side();
    return {std::fabs(f.x) * along + std::fabs(s.x) * across, up, std::fabs(f.z) * along + std::fabs(s.z) * across};
}

// A bumper in the level's colour: the body that kicks (and glows), dressed as a pinball bumper,
// or as a valve where the look asks for valves.
void Bumper(Course& c, int number, Vec3 at);

// The arena unlock spot, with the lock tile that shows whether the arena is unlocked.
inline void SecretUnlock(Course& c, Vec3 at) {
    c.Marker("SECRETUNLOCK", at);
    Vec3 tile = at + c.Forward() * 70 + Vec3{0, 1, 0};
    c.Piece("locktile", Tex("locktile.png"), {Quad(tile - Vec3{40, 0, 40}, Vec3{0, 0, 80}, Vec3{80, 0, 0})});
}

// The side of the course (+1 or -1 along its Side()) away from the race camera, which looks on
// from behind and from the right of a +z leg, the left of a -x leg: a sign there never stands
// between the camera and a ball on the course.
inline float AwayFromCamera(const Course& c) { return Dot(c.Side(), {1, 0, -1}) > 0 ? -1.0f : 1.0f; }

// A sign by the rail on the side away from the camera (its post clear of a ball passing on that
// side) and a few extras every race has room for.
inline void Extras(Course& c, float fraction) {
    c.Marker("SIGN", c.OnLast(fraction, 155 * AwayFromCamera(c)), c.Heading());
    c.Marker("BADBALL<CHASE>500</CHASE>", c.OnLast(fraction + 0.3f, 80, 0));
}

// A thin surface laid on the last floor piece (flat or sloped) between two fractions of it,
// across its width inside the rails: water to roll through or a slick to coast down. Its name
// makes it a solid trigger part.
inline void Surface(Course& c, const std::string& name, const Material& material, float from, float to,
                    float halfWidth = 144) {
    Vec3 a = c.OnLast(from, -halfWidth, 0.5f), b = c.OnLast(to, -halfWidth, 0.5f);
    Strip face = Quad(a, b - a, c.Side() * (2 * halfWidth), 64);
    OrientStrip(face, {0, 1, 0});
    c.Piece(name, material, {face});
}

// A trigger zone across the last floor piece at a fraction along it, 20 high above the floor.
inline void Across(Course& c, const std::string& name, float fraction, float width = 320) {
    Vec3 half = c.Forward().x != 0 ? Vec3{20, 30, width * 0.5f} : Vec3{width * 0.5f, 30, 20};
    c.Zone(name, c.OnLast(fraction, 0, 20), half);
}

// Before an obstacle that crosses a gap: a ball that falls there comes back on the safe spot at
// the end of the last piece (tagged), not past the obstacle. ReleaseGuard after the gap.
inline void GuardGap(Course& c, const std::string& tag) {
    Across(c, "E:SAFESWITCH(" + tag + ")", 0.6f);
    c.SafeSpot(c.OnLast(0.9f), "(" + tag + ")");
}
inline void ReleaseGuard(Course& c) { Across(c, "E:SAFESWITCH", 0.3f); }

// The race levels, in tournament order; the Master race also places the party-race bridge.
WorldFile Race1();
WorldFile Race2();
WorldFile Race3();
WorldFile Race4();
WorldFile Race5();
WorldFile Race6();
WorldFile Race7();
WorldFile Race8();
WorldFile Race9();
WorldFile Race10();
WorldFile Race11();
WorldFile Race12(Vec3& partyBridgeLow, Vec3& partyBridgeHigh);

// The pop-up sign's world, which stands raised at a level's SIGN markers once a ball comes near.
WorldFile PopupSignWorld();

// Writes a level and its map for the contact sheet.
void WriteLevel(Output& out, const std::string& file, const WorldFile& world);
// Writes the twelve arenas.
void GenerateArenas(Output& out);

}  // namespace content
