// What a level's look adds to its floors: the edges' shapes, tubes, what stands under the floors
// and the land far below. All of it is only drawn: the course a ball rolls on is the same.

#include "content/generator/Course.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace content {

namespace {

constexpr float kPi = 3.14159265f;
const Vec3 kUp{0, 1, 0};
// Drawn-only parts: not solid and casting no blob shadow.
const std::string kDecor = "(NOCOLLIDE)(NOSHADOW)";

float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }

// The same numbers on every run: a small generator of its own per use.
struct Dice {
    std::uint32_t state;
    // Multiplying by a large odd constant spreads small neighbouring seeds such as 1, 2 and 3 over
    // the whole 32-bit range, so their first draws don't resemble each other. The + 1 keeps seed 0
    // from starting at state 0.
    explicit Dice(std::uint32_t seed) : state(seed * 2654435761U + 1) {}
    float Next() {
        // Unsigned arithmetic wraps at 32 bits, which is the modulus this kind of generator needs.
        // Each draw moves the state on, so adding or removing a draw anywhere changes everything
        // drawn after it from the same Dice.
        state = state * 1664525U + 1013904223U;
        // The low 8 bits are dropped because they repeat soonest in such a generator. The 24 kept
        // bits fit a float exactly, and dividing by their largest value makes both 0 and 1
        // possible results; code that turns a draw into an index must allow for exactly 1.
        return static_cast<float>((state >> 8) & 0xffffff) / 16777215.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// A hash of the whole-unit position; unsigned, so the products wrap instead of overflowing.
std::uint32_t Seed(Vec3 p) {
    // The cast to int cuts off the fraction, so 1.2 and 1.9 give the same seed and tiny rounding
    // differences within a unit don't matter. Going through int first also gives negative
    // coordinates a defined wrapped value.
    auto unit = [](float v) { return static_cast<std::uint32_t>(static_cast<int>(v)); };
    return unit(p.x) * 73856093U ^ unit(p.z) * 19349663U ^ unit(p.y) * 83492791U;
}

Material Shiny(Material m, float shine, float power = 24) {
    // The material came in by value, so the caller's copy keeps its old highlight; texture and
    // base colour pass through untouched.
    m.specular = {shine, shine, shine, 1};
    m.power = power;
    return m;
}
Material Glow(float r, float g, float b) {
    Material m = Col(r, g, b);
    // Emission at 80% of the base colour keeps the part bright in shadow, while the remaining lit
    // share still shows some shape.
    m.emissive = {r * 0.8f, g * 0.8f, b * 0.8f, 1};
    return m;
}
Material Lit(const std::string& texture, float r = 1, float g = 1, float b = 1) {
    Material m = Tex(texture, r, g, b);
    return m;
}
// Unlit: the land's own colours as painted, whatever the sun.
Material Bright(const std::string& texture, float r = 1, float g = 1, float b = 1) {
    Material m = Tex(texture, 0, 0, 0);
    // With diffuse and ambient at black no light can add anything, so the emissive tint alone
    // decides how bright the picture appears.
    m.diffuse = {0, 0, 0, 1};
    m.ambient = {0, 0, 0, 1};
    m.emissive = {r, g, b, 1};
    return m;
}

// Places something every `spacing` along an edge, the ends kept `margin` in.
void Along(Vec3 a, Vec3 b, float spacing, float margin, const std::function<void(Vec3)>& place) {
    float length = Length(b - a);
    if (length < 2 * margin) return;
    // This counts gaps, not things: one more thing than this is placed. Rounding down makes the
    // real gap at least `spacing` when one fits, and the minimum of 1 avoids dividing by zero
    // below. An edge of 300 with spacing 64 and margin 6 has 288 to fill, so 4 gaps of 72 and 5
    // things.
    int count = std::max(1, static_cast<int>((length - 2 * margin) / spacing));
    Vec3 dir = (b - a) * (1.0f / length);
    // Positions are worked out from i / count rather than by adding steps, so the last one lands
    // at the far margin without drift. They come in order from a to b, which the ropes rely on to
    // join neighbouring posts.
    for (int i = 0; i <= count; ++i) place(a + dir * (margin + (length - 2 * margin) * static_cast<float>(i) / static_cast<float>(count)));
}

// A face with its own texture run: u along `along` (repeating every uTile), v 0..1 down `down`.
Strip Panel(Vec3 origin, Vec3 along, Vec3 down, Vec3 facing, float uTile) {
    // A 480-long edge with a uTile of 192 gets u = 2.5, so the picture keeps its scale whatever
    // the edge's length and may be cut off at the end.
    float u = Length(along) / uTile;
    Vec3 n = Normalized(facing);
    Strip s = {MakeVertex(origin, n, 0, 0), MakeVertex(origin + along, n, u, 0), MakeVertex(origin + down, n, 0, 1),
               MakeVertex(origin + along + down, n, u, 1)};
    // The ruler's two faces use the same along and down with opposite facings, so the corner order
    // alone can't say which side is to be seen; the facing settles it.
    OrientStrip(s, facing);
    return s;
}

}  // namespace

// Builds the trim along one floor edge from a to b. `inward` is used as a unit vector pointing
// over the floor, and the offsets along it set the trim in from the edge. A style fills `main`,
// drawn in look.edge, and may fill `second` for parts in another material; both are handed over
// after the switch.
void DressEdge(const LevelLook& look, Vec3 a, Vec3 b, Vec3 inward, Dressing& out) {
    const float length = Length(b - a);
    // Edges under one unit get no trim, which also keeps the division for `dir` away from zero.
    if (length < 1) return;
    const Vec3 dir = (b - a) * (1.0f / length);
    const Vec3 mid = (a + b) * 0.5f;
    const std::string name = "edge" + kDecor;
    Strips main, second;
    Material secondMaterial = look.edge;
    switch (look.edgeStyle) {
        case EdgeStyle::Plain:
        case EdgeStyle::Tube: {
            // a steel lip where the tube meets the floor
            Append(main, Rod(a + inward * 7 + kUp * 7, b + inward * 7 + kUp * 7, 7, 7, 6));
            break;
        }
        case EdgeStyle::Fence: {
            Along(a, b, 64, 6, [&](Vec3 p) {
                Vec3 c = p + inward * 7;
                // The box is given by its centre and half sizes, so a centre at 22 with half
                // height 22 spans 0 to 44. The cap below must use the same 44 and the same half
                // width of 4, or the point would part from its picket.
                Append(main, OrientedBox(c + kUp * 22, dir * 4, kUp * 22, inward * 4, 0, true));
                std::vector<Vec3> cap = {c + kUp * 44 - dir * 4 - inward * 4, c + kUp * 44 + dir * 4 - inward * 4,
                                         c + kUp * 44 + dir * 4 + inward * 4, c + kUp * 44 - dir * 4 + inward * 4};
                Append(main, Spike(cap, c + kUp * 54));
            });
            // The two rails are 2.5 deep to each side against the pickets' 4, so the pickets stand
            // out in front and behind and the faces never coincide.
            for (float h : {15.0f, 34.0f}) Append(main, OrientedBox(mid + inward * 7 + kUp * h, dir * (length * 0.5f), kUp * 3.5f, inward * 2.5f));
            break;
        }
        case EdgeStyle::Balustrade: {
            // Base and handrail are stacked with a gap for the balusters: the base fills 0 to 6
            // and the rail 27 to 35. Each baluster is two tapered rods from 6 to 27 that share the
            // radius 5.5 at height 16, giving a belly without a seam.
            Append(main, OrientedBox(mid + inward * 7 + kUp * 3, dir * (length * 0.5f), kUp * 3, inward * 8, 64));
            Append(main, OrientedBox(mid + inward * 7 + kUp * 31, dir * (length * 0.5f), kUp * 4, inward * 9, 64));
            Along(a, b, 40, 8, [&](Vec3 p) {
                Vec3 c = p + inward * 7;
                Append(main, Rod(c + kUp * 6, c + kUp * 16, 3.5f, 5.5f, 4));
                Append(main, Rod(c + kUp * 16, c + kUp * 27, 5.5f, 3.5f, 4));
            });
            break;
        }
        case EdgeStyle::Rope: {
            secondMaterial = Col(0.85f, 0.74f, 0.5f);
            std::vector<Vec3> posts;
            Along(a, b, 110, 6, [&](Vec3 p) {
                Vec3 c = p + inward * 7;
                // The post centres are kept because a rope needs both its ends, and the next post
                // isn't known yet while this one is placed.
                posts.push_back(c);
                Append(main, OrientedBox(c + kUp * 26, dir * 5, kUp * 26, inward * 5, 64, true));
            });
            // Writing i + 1 < size instead of i < size - 1 matters: for an edge too short for
            // posts the list is empty and the unsigned subtraction would wrap.
            for (std::size_t i = 0; i + 1 < posts.size(); ++i)
                for (float h : {46.0f, 24.0f}) {
                    // Each rope is two straight rods meeting 9 below the middle of the span. With
                    // the upper rope tied at 46, its lowest point is at 37 on a level edge.
                    Vec3 p = posts[i] + kUp * h, q = posts[i + 1] + kUp * h, sag = (p + q) * 0.5f - kUp * 9;
                    Append(second, Rod(p, sag, 2.5f, 2.5f, 4));
                    Append(second, Rod(sag, q, 2.5f, 2.5f, 4));
                }
            break;
        }
        case EdgeStyle::Logs: {
            // Rounding up keeps every log at 420 or less. Kept as a float so the divisions below
            // don't truncate.
            float pieces = std::ceil(length / 420);
            for (int i = 0; i < static_cast<int>(pieces); ++i) {
                // Each log gives up 3 units at both ends, leaving gaps of 6 between neighbours. An
                // edge of 1000 makes 3 shares of 333, so logs of about 327.
                Vec3 p = a + dir * (length * i / pieces + 3), q = a + dir * (length * (i + 1) / pieces - 3);
                Append(main, Rod(p + inward * 7 + kUp * 14, q + inward * 7 + kUp * 14, 14, 14, 7, 64));
            }
            break;
        }
        case EdgeStyle::Battlement: {
            Append(main, OrientedBox(mid + inward * 8 + kUp * 18, dir * (length * 0.5f), kUp * 18, inward * 8, 128));
            // The blocks span 36 to 58 and so stand exactly on the wall's top at 36. The margin of
            // 14 is just over their half width of 13, which keeps the end blocks from sticking out
            // past the corners.
            Along(a, b, 56, 14, [&](Vec3 p) { Append(main, OrientedBox(p + inward * 8 + kUp * 47, dir * 13, kUp * 11, inward * 8, 128)); });
            break;
        }
        case EdgeStyle::Rocks: {
            // Combining both ends' seeds gives each edge its own rocks while the same edge gets
            // the same ones on every build. The combination doesn't depend on which end comes
            // first.
            Dice dice(Seed(a) ^ Seed(b));
            Along(a, b, 34, 10, [&](Vec3 p) {
                // Half a turn is enough, since a box looks the same after turning 180 degrees.
                float s = dice.Range(14, 24), turn = dice.Range(0, kPi);
                Vec3 x = (dir * std::cos(turn) + inward * std::sin(turn)) * s;
                Vec3 z = (inward * std::cos(turn) - dir * std::sin(turn)) * (s * 0.8f);
                // The centre sits at 0.7 s and the half height is 0.7 to 1.1 s, so the underside
                // lies at the floor or up to 0.4 s below it. No rock can float, whatever the
                // draws.
                Append(main, OrientedBox(p + inward * 8 + kUp * (s * 0.7f), x, kUp * (s * dice.Range(0.7f, 1.1f)), z, 64));
            });
            break;
        }
        case EdgeStyle::Ruler: {
            // a steel rule stood on its edge, its scale on both faces
            secondMaterial = Lit("ruler.png");
            Append(main, OrientedBox(mid + inward * 4 + kUp * 18, dir * (length * 0.5f), kUp * 18, inward * 3));
            Vec3 top = a + kUp * 36;
            // The box reaches from 1 to 7 inward, and the printed faces lie at 0.9 and 7.1. That
            // tenth of a unit keeps them from flickering against the steel behind.
            Append(second, {Panel(top + inward * 0.9f, b - a, kUp * -36, inward * -1, 192)});
            Append(second, {Panel(top + inward * 7.1f, b - a, kUp * -36, inward, 192)});
            break;
        }
        case EdgeStyle::Neon: {
            secondMaterial = Glow(1, 0.3f, 0.85f);
            Along(a, b, 140, 10, [&](Vec3 p) { Append(main, OrientedBox(p + inward * 7 + kUp * 15, dir * 5, kUp * 15, inward * 5)); });
            // The tube's axis is at 32 with radius 4, so its underside at 28 dips into the posts,
            // which end at 30, and no gap shows.
            Append(second, Rod(a + inward * 7 + kUp * 32, b + inward * 7 + kUp * 32, 4, 4, 5));
            break;
        }
        case EdgeStyle::TileCurb: {
            Material white = Shiny(Col(0.92f, 0.95f, 0.9f), 0.6f);
            secondMaterial = Shiny(Col(0.3f, 0.7f, 0.3f), 0.6f);
            int i = 0;
            Along(a, b, 32, 16, [&](Vec3 p) {
                // Tiles take turns between the two lists by the running count, starting with
                // white. At the full spacing of 32 and a half length of 15 there are 2 units of
                // joint between them.
                Append(i++ % 2 ? second : main, OrientedBox(p + inward * 7 + kUp * 13, dir * 15, kUp * 13, inward * 7));
            });
            AddTo(out, "edgetile" + kDecor, white, main);
            // The white tiles have already gone out with their own material. Without this they
            // would be added again after the switch, in look.edge.
            main.clear();
            break;
        }
        case EdgeStyle::GoldRail: {
            Along(a, b, 110, 8, [&](Vec3 p) {
                Vec3 c = p + inward * 7;
                Append(main, Rod(c, c + kUp * 30, 4.5f, 4.5f, 4));
                // The finial starts on the rail's axis at 33 and ends at 42, so with a rail of
                // radius 5 its tip shows 4 units above the rail.
                Append(main, Spike(Ring(c + kUp * 33, 6, 4), c + kUp * 42));
            });
            Append(main, Rod(a + inward * 7 + kUp * 33, b + inward * 7 + kUp * 33, 5, 5, 6, 64));
            break;
        }
    }
    // Styles with a single material arrive here with `second` empty, and tile curbs arrive with
    // `main` empty.
    AddTo(out, name, look.edge, main);
    AddTo(out, "edge2" + kDecor, secondMaterial, second);
}

namespace {

// One round pipe through both edges of a floor of this width, its axis `lift` above the floor.
struct PipeSize {
    float lift, radius;
};
PipeSize PipeFor(float width) {
    // The circle is laid through two points at floor height, each 8 units outside the floor's
    // edge, with its centre 0.45 of the half span above them. For a width of 400 the half span is
    // 208, the lift 93.6 and the radius about 228.
    const float half = width * 0.5f + 8, lift = half * 0.45f;
    return {lift, std::sqrt(half * half + lift * lift)};
}
// How far the flanges at a pipe's ends stand out of it.
constexpr float kFlangeOut = 16;

}  // namespace

const Pipework& PipeMaterials() {
    // Built on the first call and shared from then on, so each pipe uses the same three materials.
    // DressTube holds references into it, which stay valid because it lives as long as the
    // program.
    static const Pipework pipework{Shiny(Lit("metal.png", 0.78f, 0.86f, 0.94f), 0.7f, 30), Shiny(Col(0.28f, 0.36f, 0.44f), 0.6f, 30),
                                   Shiny(Col(0.6f, 0.82f, 1, 0.3f), 1, 40)};
    return pipework;
}

// The farthest any part of a dressed tube gets from the pipe's axis, not from the floor's edge: a
// width of 400 gives about 228 + 16 = 244. It uses the same PipeFor and flange size as DressTube,
// so the two can't disagree.
float TubeReach(float width) { return PipeFor(width).radius + kFlangeOut; }

// Puts a pipe round a straight floor. `top` must hold the corners in ring order, with 0 to 1 and 3
// to 2 running along the floor and 0 to 3 across it. Walls, lips, bands and flanges are all arcs
// around one axis, measured in degrees from `side` through up.
void DressTube(const LevelLook& look, const std::vector<Vec3>& top, Dressing& out) {
    const Vec3 a = (top[0] + top[3]) * 0.5f, b = (top[1] + top[2]) * 0.5f;
    const float width = Length(top[3] - top[0]), length = Length(b - a);
    if (length < 1) return;
    const Vec3 dir = (b - a) * (1.0f / length);
    // Angle 0 is on the side the race camera looks from (its heading is 135 degrees), so the
    // near side stays glass or low and the far side can be solid.
    Vec3 side = Normalized(top[3] - top[0]);
    // A floor's corners may run either way, so the side vector is flipped when it points away from
    // the camera's side. All fixed angles below, such as 140 for the end of the glass, depend on
    // this.
    if (Dot(side, Vec3{0.7071f, 0, -0.7071f}) < 0) side = side * -1.0f;
    // One round pipe through both floor edges, its axis above the floor: narrow floors run
    // through it closed, glass over the floor; over wide floors it is cut open, a metal
    // half-pipe whose far wall stands up to the axis and whose near wall stays low.
    const bool closed = width <= 400;
    const float lift = PipeFor(width).lift, radius = PipeFor(width).radius;
    // How far below the axis, in degrees, the pipe meets the floor. Lift and half span grow
    // together, so it is about 24.2 for every width: the pipe crosses the floor's height at -24.2
    // on the near side and 204.2 on the far side.
    const float rim = std::asin(lift / radius) * 180 / kPi;
    const Vec3 axis = a + kUp * lift, end = axis + dir * length;
    const Material& steel = PipeMaterials().steel;
    const Material& dark = PipeMaterials().flange;
    // A wall is two skins 3 units apart with opposite facings, so it can be seen from inside as
    // well as from outside. The lips further down cover the open edge between the two.
    auto wall = [&](float from, float to, int segments, Strips& into) {
        into.push_back(TubeArc(axis, end, side, kUp, radius, from, to, segments, false, 256));
        into.push_back(TubeArc(axis, end, side, kUp, radius - 3, from, to, segments, true, 256));
    };
    Strips walls, lips;
    // the spans the bands run round, and the flanges at the ends
    std::vector<std::pair<float, float>> bandSpans;
    std::pair<float, float> flangeSpan;
    if (closed) {
        // The closed arc is shared out without gaps: metal for the first 12 degrees above the near
        // floor edge, glass from there to 140, which is past the top, and metal again down to the
        // far floor edge. Moving one limit moves both neighbours.
        constexpr float kSill = 12, kFarGlass = 140;
        AddTo(out, "O:glass" + kDecor, PipeMaterials().glass,
              {TubeArc(axis, end, side, kUp, radius, -rim + kSill, kFarGlass, 12, false)});
        wall(-rim, -rim + kSill, 1, walls);
        wall(kFarGlass, 180 + rim, 4, walls);
        bandSpans = {{-rim, 180 + rim}};
        // A full 360 degrees, so the flange also passes under the floor, unlike the bands, which
        // stop at the floor's edges.
        flangeSpan = {-rim, 360 - rim};
    } else {
        // The angle at which the near wall is 45 above the floor. For a width of 600 the lift is
        // about 139 and the radius 338, so the sine is -0.28 and the wall ends near -16 degrees.
        // The clamp keeps asin within its domain.
        const float nearTop = std::asin(std::clamp((45 - lift) / radius, -1.0f, 1.0f)) * 180 / kPi;
        wall(-rim, nearTop, 2, walls);
        // From 180, which is level with the axis, down to the far floor edge. This wall therefore
        // grows with the floor: about 139 high at a width of 600.
        wall(180, 180 + rim, 4, walls);
        for (float angle : {nearTop, 180.0f}) {
            float t = angle * kPi / 180;
            // Radius - 1.5 is the middle between the two skins, so the rod of radius 7 covers both
            // of their edges.
            Vec3 edge = axis + (side * std::cos(t) + kUp * std::sin(t)) * (radius - 1.5f);
            Append(lips, Rod(edge, edge + dir * length, 7, 7, 6));
        }
        bandSpans = {{-rim, nearTop}, {180, 180 + rim}};
        // Runs from the top of the far wall down through 270, under the floor, and up to the top
        // of the near wall. The + 360 keeps the end above the start, since nearTop is negative
        // here.
        flangeSpan = {180, 360 + nearTop};
    }
    AddTo(out, "pipe" + kDecor, steel, walls);
    AddTo(out, "pipelip" + kDecor, dark, lips);
    // Metal bands round the pipe, and a flange at each end where it meets the next piece (it
    // runs on round under the floor).
    Strips bands, flanges;
    // One flat piece for every 20 degrees and never fewer than one: the closed bands, spanning
    // about 228 degrees, get 11, and a near wall spanning 8 degrees gets 1.
    auto segments = [](float from, float to) { return std::max(1, static_cast<int>((to - from) / 20)); };
    // Along walks the floor's middle line, so each band is lifted to the axis inside. The margin
    // of 60 keeps bands clear of the end flanges, and a tube shorter than 120 has flanges but no
    // bands.
    Along(a, b, closed ? 160.0f : 200.0f, 60, [&](Vec3 p) {
        for (const auto& [from, to] : bandSpans)
            Append(bands, PipeRing(p + kUp * lift, dir, side, kUp, radius - 1, radius + 5, 8, from, to, segments(from, to), false));
    });
    // Both flanges are centred 12 units inside the tube's ends, hence the opposite signs.
    for (float k : {0.0f, 1.0f})
        Append(flanges, PipeRing(axis + dir * (length * k + (k > 0 ? -12.0f : 12.0f)), dir, side, kUp, radius - 3, radius + kFlangeOut, 12,
                                 flangeSpan.first, flangeSpan.second, segments(flangeSpan.first, flangeSpan.second), true));
    AddTo(out, "hoops" + kDecor, look.edge, bands);
    AddTo(out, "flange" + kDecor, dark, flanges);
}

// Builds what stands or hangs under one floor. Everything starts from `bottom`, the underside at
// the lowest corner, so on a sloping floor nothing begins above the lower end. A four-cornered
// `top` uses the same corner order as DressTube; other shapes get a simpler treatment or none,
// depending on the style.
void DressSupport(const LevelLook& look, const std::vector<Vec3>& top, float thickness, float landY, Dressing& out) {
    float lowest = 1e9f;
    for (const Vec3& p : top) lowest = std::min(lowest, p.y);
    const float bottom = lowest - thickness;
    Vec3 centre;
    for (const Vec3& p : top) centre = centre + p * (1.0f / static_cast<float>(top.size()));
    // The average height is replaced by the underside, so the posts start there. The dice below
    // are seeded from this point, which gives each floor its own look that stays the same on every
    // build.
    centre.y = bottom;
    const bool quad = top.size() == 4;
    const Vec3 along = quad ? top[1] - top[0] : Vec3{1, 0, 0}, across = quad ? top[3] - top[0] : Vec3{0, 0, 1};
    const float length = Length(along), width = Length(across);
    const Vec3 f = Normalized(along), s = Normalized(across);
    const float small = std::min(length, width);
    // Legs stand on the workshop's floor; everything else fades into the haze on its way down.
    const float drop = look.support == SupportStyle::Legs ? bottom - landY : std::min(bottom - landY, 650.0f);
    const std::string name = "under" + kDecor;
    Dice dice(Seed(centre));
    // one or two posts along a long floor; the small corner pieces stand on their neighbours'
    std::vector<Vec3> posts = {centre};
    // Two posts at a quarter of the length to either side of the centre: for a floor of 1200 that
    // is 300 each way, leaving 600 between them and 300 to each end.
    if (length > 900) posts = {centre - f * (length * 0.25f), centre + f * (length * 0.25f)};
    // Measured by area: a 200 by 300 floor has 60000, under the limit of 67600, and gets nothing.
    // Islands are exempt because they hang from their own floor instead of sharing a neighbour's
    // post.
    if (quad && length * width < 260 * 260 && look.support != SupportStyle::Island) return;
    Strips strips;
    Material material = look.side;
    switch (look.support) {
        case SupportStyle::None: return;
        case SupportStyle::Island: {
            // a clod of earth hanging under the floor, narrowing to a point
            std::vector<Vec3> rim, waist;
            // Adding each edge's midpoint doubles the outline, so a square floor gets 8 rim points
            // and a less regular clod. All are flattened to the underside, whatever the slope.
            for (std::size_t i = 0; i < top.size(); ++i) {
                Vec3 p = top[i], q = top[(i + 1) % top.size()];
                rim.push_back(Vec3{p.x, bottom, p.z});
                Vec3 m = (p + q) * 0.5f;
                rim.push_back(Vec3{m.x, bottom, m.z});
            }
            const float depth = std::clamp(small * 0.6f, 120.0f, 420.0f);
            // The waist gets exactly one point for each rim point, in the same order; the side
            // faces below join them by index. Each is drawn in to 50 to 70% of its distance from
            // the centre and down by 35 to 50% of the depth, so it stays above the tip.
            for (const Vec3& p : rim) {
                Vec3 in = centre + (p - centre) * dice.Range(0.5f, 0.7f);
                waist.push_back(Vec3{in.x, bottom - depth * dice.Range(0.35f, 0.5f), in.z});
            }
            for (std::size_t i = 0; i < rim.size(); ++i) {
                std::size_t j = (i + 1) % rim.size();
                Vec3 outward = (rim[i] + rim[j]) * 0.5f - centre;
                // Rim and centre share one height, so `outward` is level until now. Tilting it
                // down fits the sides, which slope in under the floor.
                outward.y = -0.3f * Length(outward);
                strips.push_back(Polygon({rim[i], rim[j], waist[j], waist[i]}, outward, 256));
            }
            Append(strips, Spike(waist, centre - kUp * depth + f * dice.Range(-20, 20), 256));
            break;
        }
        case SupportStyle::Column: {
            for (const Vec3& p : posts) {
                Append(strips, Rod(p, p - kUp * drop, 38, 38, 6, 256));
                // The capital starts at 56 and narrows to 40 over 30 units, still wider than the
                // shaft's 38, so the shaft comes out of it without a step inside out.
                Append(strips, Rod(p, p - kUp * 30, 56, 40, 6, 128));
            }
            break;
        }
        case SupportStyle::Spire: {
            for (const Vec3& p : posts) {
                float r = std::clamp(small * 0.32f, 60.0f, 150.0f);
                // An upside-down cone: the ring lies against the underside and the point hangs at
                // 75 to 100% of the drop, so two spires under one floor differ in length and turn.
                Append(strips, Spike(Ring(p, r, 6, dice.Range(0, 60)), p - kUp * (drop * dice.Range(0.75f, 1.0f)), 256));
            }
            break;
        }
        case SupportStyle::Stilts: {
            if (!quad) return;
            material = Lit("bark.png");
            // Each corner is moved 25 in along both axes, and the signs depend on the corner
            // order. With another order the legs would land outside the floor.
            Vec3 corners[4] = {top[0] + f * 25 + s * 25, top[1] - f * 25 + s * 25, top[2] - f * 25 - s * 25, top[3] + f * 25 - s * 25};
            for (Vec3 c : corners) {
                c.y = bottom;
                // The foot is shifted up to 30 along the floor, so the legs lean a little while
                // their tops stay at the corners.
                Append(strips, Rod(c, c - kUp * drop + f * dice.Range(-30, 30), 9, 11, 6, 128));
            }
            Vec3 c0 = corners[0], c1 = corners[1];
            c0.y = c1.y = bottom;
            Append(strips, Rod(c0 - kUp * 60, c1 - kUp * 260, 5, 5, 5, 128));
            break;
        }
        case SupportStyle::Tower: {
            for (const Vec3& p : posts) {
                float r = std::clamp(small * 0.3f, 60.0f, 110.0f);
                // The shaft begins where the flared collar ends, 40 down, and both have the radius
                // r there, so they join flush.
                Append(strips, Rod(p - kUp * 40, p - kUp * drop, r, r, 8, 256));
                Append(strips, Rod(p, p - kUp * 40, r + 18, r, 8, 128));
            }
            break;
        }
        case SupportStyle::Cliff: {
            if (!quad) return;
            // The drop is at most 650 for this style, so the block comes out 600 to 650 deep over
            // distant land, and no deeper than the drop when the land is nearer.
            const float depth = std::min(drop, dice.Range(600, 900));
            Vec3 c = centre - kUp * (depth * 0.5f);
            Append(strips, OrientedBox(c, f * (length * 0.5f + 12), kUp * (depth * 0.5f), s * (width * 0.5f + 12), 256, true));
            // The four lower corners of the block, in ring order, with the same 12 units of
            // overhang. The spike continues from them for another 350, so block and point read as
            // one rock.
            std::vector<Vec3> base = {c - kUp * (depth * 0.5f) - f * (length * 0.5f + 12) - s * (width * 0.5f + 12),
                                      c - kUp * (depth * 0.5f) + f * (length * 0.5f + 12) - s * (width * 0.5f + 12),
                                      c - kUp * (depth * 0.5f) + f * (length * 0.5f + 12) + s * (width * 0.5f + 12),
                                      c - kUp * (depth * 0.5f) - f * (length * 0.5f + 12) + s * (width * 0.5f + 12)};
            Append(strips, Spike(base, c - kUp * (depth * 0.5f + 350) + f * dice.Range(-40, 40), 256));
            break;
        }
        case SupportStyle::Legs: {
            if (!quad) return;
            material = Lit("workbench.png");
            for (Vec3 c : {top[0] + f * 30 + s * 30, top[1] - f * 30 + s * 30, top[2] - f * 30 - s * 30, top[3] + f * 30 - s * 30}) {
                // The leg's centre is halfway down and its half height is half the drop, so it
                // spans from the underside to landY exactly; `drop` isn't capped for this style.
                c.y = bottom - drop * 0.5f;
                Append(strips, OrientedBox(c, f * 13, kUp * (drop * 0.5f), s * 13, 128, true));
            }
            // An apron along each long side, hanging 44 below the top. It stops 30 short of both
            // ends, which is where the legs' centres are.
            for (float k : {-1.0f, 1.0f})
                Append(strips, OrientedBox(centre + s * (k * (width * 0.5f - 20)) - kUp * 22, f * (length * 0.5f - 30), kUp * 22, s * 6, 128));
            break;
        }
        case SupportStyle::Pipes: {
            material = Shiny(Lit("metal.png", 0.8f, 0.9f, 0.95f), 0.7f);
            for (const Vec3& p : posts) {
                Append(strips, Rod(p, p - kUp * drop, 18, 18, 6, 128));
                Append(strips, Rod(p - kUp * 60, p - kUp * 84, 28, 28, 6));
            }
            break;
        }
        case SupportStyle::GoldColumn: {
            for (const Vec3& p : posts) {
                Append(strips, Rod(p, p - kUp * drop, 34, 34, 8, 256));
                Strips bands = Rod(p - kUp * 10, p - kUp * 40, 44, 40, 8, 64);
                // Bands follow at 300, 700 and so on for as long as they start above the shaft's
                // end. With the usual cap of 650 that leaves one, at 300.
                for (float y = 300; y < drop; y += 400) Append(bands, Rod(p - kUp * y, p - kUp * (y + 24), 40, 40, 8, 64));
                // Added here as a part of their own because they are gold, while the shared call
                // at the end uses the marble set below.
                AddTo(out, "underbands" + kDecor, Shiny(Lit("gold.png"), 0.9f, 30), bands);
            }
            material = Lit("darkmarble.png");
            break;
        }
    }
    AddTo(out, name, material, strips);
}

namespace {

// The land under the course in chunks, its height offset by `height`, each chunk a part of its own.
// With `strata` the picture's rows follow the height, as layers of rock do.
void Ground(const Box& area, float landY, const Material& material, float repeat, const std::function<float(float, float)>& height,
            Dressing& out, bool strata = false) {
    constexpr int kChunks = 4, kCells = 4;
    // The whole land is 16 by 16 cells, so the cell size grows with the area. A course 4000 wide
    // with 3600 added on both sides gives 11200, or cells of 700.
    const float w = (area.max.x - area.min.x) / (kChunks * kCells), d = (area.max.z - area.min.z) / (kChunks * kCells);
    auto at = [&](int i, int j) {
        float x = area.min.x + w * i, z = area.min.z + d * j;
        return Vec3{x, landY + height(x, z), z};
    };
    for (int cj = 0; cj < kChunks; ++cj)
        for (int ci = 0; ci < kChunks; ++ci) {
            Strips strips;
            for (int j = cj * kCells; j < (cj + 1) * kCells; ++j) {
                Strip row;
                // The last column is included, so neighbouring chunks compute their shared border
                // from the same indices and meet without cracks.
                for (int i = ci * kCells; i <= (ci + 1) * kCells; ++i) {
                    // Two points per column, the far row first, make a zigzag strip out of one row
                    // of cells.
                    for (int k : {1, 0}) {
                        Vec3 p = at(i, j + k);
                        // The slope is taken from the neighbours on both sides, even beyond the
                        // chunk or the area. Shading therefore runs on across chunk borders, and
                        // `height` must answer for points outside the area too.
                        Vec3 dx = at(i + 1, j + k) - at(i - 1, j + k), dz = at(i, j + k + 1) - at(i, j + k - 1);
                        Vec3 n = Normalized(Cross(dz, dx));
                        if (n.y < 0) n = n * -1.0f;
                        // Texture positions come from world coordinates, so the picture continues
                        // from chunk to chunk. With strata one picture covers 400 units of height,
                        // and z adds a slow shift of one picture per four repeats.
                        row.push_back(MakeVertex(p, n, p.x / repeat, strata ? (p.y - landY) / 400 + p.z / (4 * repeat) : p.z / repeat));
                    }
                }
                OrientStrip(row, kUp);
                strips.push_back(row);
            }
            out.push_back({"land" + kDecor, material, strips});
        }
}

// Scatters `count` things over the area, away from under the course's middle when `clear` is set.
void Scatter(const Box& area, const Box& course, int count, std::uint32_t seed, bool clear,
             const std::function<void(Vec3, Dice&)>& place) {
    Dice dice(seed);
    // Skipped points count as tries but not as things. The limit of 20 tries per thing ends the
    // loop when the course covers most of the area, in which case fewer than `count` are placed.
    for (int i = 0, tries = 0; i < count && tries < count * 20; ++tries) {
        // The height is left at 0; each `place` sets its own. Since `place` draws from the same
        // dice, a change in how one thing is shaped also moves the things after it.
        Vec3 p{dice.Range(area.min.x, area.max.x), 0, dice.Range(area.min.z, area.max.z)};
        bool under = p.x > course.min.x - 200 && p.x < course.max.x + 200 && p.z > course.min.z - 200 && p.z < course.max.z + 200;
        if (clear && under) continue;
        place(p, dice);
        ++i;
    }
}

// A double-pointed gem: one ring at height `size` with a long spike above and a short one down to
// the base. A size of 50 puts the belt at 50 and the tip at 130.
Strips Crystal(Vec3 base, float size, Dice& dice) {
    std::vector<Vec3> ring = Ring(base + kUp * size, size * 0.4f, 5, dice.Range(0, 72));
    Strips s = Spike(ring, base + kUp * (size * 2.6f));
    Append(s, Spike(ring, base));
    return s;
}

}  // namespace

// Builds the ground at landY and scatters the scenery for the chosen style. The area reaches 3600
// beyond the course's box on each side. Each Scatter call has its own fixed seed from 1 to 19, so
// the sets don't share positions and the land is the same on every build.
void DressLand(const LevelLook& look, const Box& course, float landY, Dressing& out) {
    constexpr float kMargin = 3600;
    const Box area{{course.min.x - kMargin, 0, course.min.z - kMargin}, {course.max.x + kMargin, 0, course.max.z + kMargin}};
    const float top = course.min.y - 150;  // scenery stays below the lowest floor unless it stands off the course
    auto flat = [](float, float) { return 0.0f; };
    // Puts each shape in as a part of its own, so one tree is two parts.
    auto add = [&](const std::string& name, const Material& m, const Strips& s) { out.push_back({name + kDecor, m, s}); };
    switch (look.scenery) {
        case SceneryStyle::Meadow: {
            Ground(area, landY, Lit("grass.png"), 640,
                   [](float x, float z) { return 120 * std::sin(x * 0.0011f) * std::cos(z * 0.0009f) + 60 * std::sin(x * 0.003f + z * 0.002f); }, out);
            Scatter(area, course, 30, 1, false, [&](Vec3 p, Dice& dice) {
                // The same formula as the ground above, since the trees must stand on it; change
                // both together or they will float or sink. The trunk starts 20 lower to hide its
                // foot on a slope.
                p.y = landY + 120 * std::sin(p.x * 0.0011f) * std::cos(p.z * 0.0009f) + 60 * std::sin(p.x * 0.003f + p.z * 0.002f);
                float h = dice.Range(160, 280);
                add("trunk", Lit("bark.png"), Rod(p - kUp * 20, p + kUp * h, 22, 14, 5, 128));
                Material leaves = dice.Next() < 0.4f ? Col(1, 0.62f, 0.78f) : Col(0.3f, 0.6f, 0.2f);
                // The crown's centre is 60 above the trunk's end and its half height at least 90,
                // so the trunk always ends inside the leaves.
                add("canopy", leaves, SphereShape(p + kUp * (h + 60), {dice.Range(110, 150), dice.Range(90, 120), dice.Range(110, 150)}, 4, 7));
            });
            Scatter(area, course, 3, 2, true, [&](Vec3 p, Dice& dice) {
                p.y = landY + 130;
                add("pond", Lit("water.png"), FlatDisc(p, dice.Range(300, 500), 12));
            });
            break;
        }
        case SceneryStyle::Lake: {
            Ground(area, landY, Lit("water.png"), 700, flat, out);
            Scatter(area, course, 16, 3, true, [&](Vec3 p, Dice& dice) {
                p.y = landY;
                // The upper limit is 100 above `top`, which still leaves a mesa 50 below the
                // lowest floor whenever that limit is at least 300.
                float r = dice.Range(150, 320), h = dice.Range(300, top - landY + 100);
                add("mesa", Lit("sandstone.png"), Rod(p, p + kUp * h, r * 1.25f, r, 7, 256));
                // One unit above the rock's end, so grass and rock don't flicker in the same
                // plane. Both have 7 sides and radius r, so their outlines agree.
                add("mesatop", Lit("grass.png"), FlatDisc(p + kUp * (h + 1), r, 7));
            });
            break;
        }
        case SceneryStyle::Canyon: {
            const float cx = (course.min.x + course.max.x) * 0.5f;
            auto valley = [cx](float x, float z) {
                // The distance from a winding centre line, where d is 0 at x = cx - 625 * sin(z *
                // 0.0012), as 500 / 0.8 is 625. The height rises with its square from -100 and
                // levels off at 800, about 2000 units to either side.
                float d = (x - cx) * 0.8f + 500 * std::sin(z * 0.0012f);
                return std::min(900.0f, 0.00035f * d * d) - 100;
            };
            Ground(area, landY, Lit("canyonrock.png", 0.9f, 0.9f, 1), 700, valley, out, true);
            // Called for a single thing with `clear` off, so it runs exactly once; the position is
            // ignored and the river is laid along the whole area.
            Scatter(area, course, 1, 4, false, [&](Vec3, Dice&) {
                std::vector<Vec3> left, right;
                for (float z = area.min.z; z <= area.max.z; z += 300) {
                    // Follows the valley's centre line, so the 625 has to change with the figures
                    // in `valley`. The water lies at -95, 5 above the bed's lowest height.
                    float x = cx - 625 * std::sin(z * 0.0012f);
                    left.push_back({x - 90, landY - 95, z});
                    right.push_back({x + 90, landY - 95, z});
                }
                Strip river;
                for (std::size_t i = 0; i < left.size(); ++i) {
                    river.push_back(MakeVertex(left[i], kUp, left[i].x / 300, left[i].z / 300));
                    river.push_back(MakeVertex(right[i], kUp, right[i].x / 300, right[i].z / 300));
                }
                OrientStrip(river, kUp);
                add("river", Lit("water.png"), {river});
            });
            Scatter(area, course, 22, 5, true, [&](Vec3 p, Dice& dice) {
                p.y = landY + valley(p.x, p.z) - 50;
                float r = dice.Range(90, 200);
                add("spire", Lit("canyonrock.png"), Spike(Ring(p, r, 6, dice.Range(0, 60)), p + kUp * dice.Range(600, top - p.y + 400), 256));
            });
            break;
        }
        case SceneryStyle::Swamp: {
            Ground(area, landY, Lit("swamp.png"), 600, flat, out);
            Scatter(area, course, 34, 6, false, [&](Vec3 p, Dice& dice) {
                p.y = landY;
                float h = dice.Range(250, 500);
                Strips tree = Rod(p, p + kUp * h, 22, 8, 5, 128);
                for (int k = 0; k < 3; ++k) {
                    // The branches leave the trunk between 45 and 85% of its height, in any
                    // direction, and end 120 out and a little higher. They join the trunk's strips
                    // so that the tree stays one part.
                    float a = dice.Range(0, 2 * kPi), at = h * dice.Range(0.45f, 0.85f);
                    Vec3 from = p + kUp * at, to = from + Vec3{std::cos(a) * 120, dice.Range(30, 110), std::sin(a) * 120};
                    Append(tree, Rod(from, to, 7, 2, 4, 128));
                }
                add("deadtree", Lit("bark.png", 0.6f, 0.65f, 0.55f), tree);
            });
            Scatter(area, course, 30, 7, false, [&](Vec3 p, Dice& dice) {
                p.y = landY;
                Strips reeds;
                for (int k = 0; k < 4; ++k) {
                    Vec3 q = p + Vec3{dice.Range(-40, 40), 0, dice.Range(-40, 40)};
                    Append(reeds, Spike(Ring(q, 6, 3), q + Vec3{dice.Range(-20, 20), dice.Range(90, 150), dice.Range(-20, 20)}));
                }
                add("reeds", Col(0.35f, 0.45f, 0.15f), reeds);
            });
            break;
        }
        case SceneryStyle::Castle: {
            auto hills = [](float x, float z) { return 90 * std::sin(x * 0.0008f + 1) * std::cos(z * 0.0011f); };
            Ground(area, landY, Lit("fields.png"), 900, hills, out);
            Scatter(area, course, 14, 8, true, [&](Vec3 p, Dice& dice) {
                p.y = landY + hills(p.x, p.z) - 20;
                // Measured from the tower's own foot, so the hill it stands on doesn't raise the
                // limit: with the upper limit drawn, the wall ends at top + 250.
                float r = dice.Range(90, 150), h = dice.Range(500, top - p.y + 250);
                add("keep", Lit("castlewall.png"), Rod(p, p + kUp * h, r, r, 12, 256));
                add("keeprim", Lit("castlewall.png"), Rod(p + kUp * h, p + kUp * (h + 30), r + 16, r + 16, 12, 128));
                // The roof starts at the rim's top and is 6 wider than the rim, so it overhangs.
                // Its height follows the tower: 220 for a radius of 100.
                add("roof", Lit("rooftiles.png"), Spike(Ring(p + kUp * (h + 30), r + 22, 12), p + kUp * (h + 30 + r * 2.2f), 192));
            });
            Scatter(area, course, 2, 9, true, [&](Vec3 p, Dice& dice) {
                p.y = landY + hills(p.x, p.z) + 2;
                add("moat", Lit("water.png"), FlatDisc(p, dice.Range(500, 700), 16));
            });
            break;
        }
        case SceneryStyle::Mountains: {
            Ground(area, landY, Lit("cliff.png", 0.85f, 0.8f, 0.95f), 1600, [](float x, float z) { return 150 * std::sin(x * 0.002f) * std::sin(z * 0.0017f); }, out);
            Scatter(area, course, 16, 10, true, [&](Vec3 p, Dice& dice) {
                p.y = landY;
                float r = dice.Range(400, 800);
                // The foot is at landY, so the highest draw brings a peak to 300 above the
                // course's highest point.
                add("peak", Lit("cliff.png"), Spike(Ring(p, r, 7, dice.Range(0, 50)), p + Vec3{dice.Range(-150, 150), dice.Range(900, course.max.y - landY + 300), dice.Range(-150, 150)}, 320));
            });
            Scatter(area, course, 24, 11, false, [&](Vec3 p, Dice& dice) {
                p.y = landY + 100 * dice.Next();
                add("crystal", Shiny(Glow(0.85f, 0.55f, 1), 1, 40), Crystal(p, dice.Range(40, 90), dice));
            });
            break;
        }
        case SceneryStyle::Workshop: {
            Ground(area, landY, Lit("concrete.png"), 800, flat, out);
            Material steel = Shiny(Lit("metal.png", 0.9f, 0.9f, 0.95f), 0.8f);
            Scatter(area, course, 26, 12, false, [&](Vec3 p, Dice& dice) {
                p.y = landY;
                float turn = dice.Range(0, kPi), size = dice.Range(0.8f, 1.5f);
                // Two level unit vectors at right angles, so every object below lies flat on the
                // floor at a random turn.
                Vec3 f{std::cos(turn), 0, std::sin(turn)}, s{-std::sin(turn), 0, std::cos(turn)};
                // A draw of exactly 1 gives 5 instead of 4; `default` takes both, so each throw
                // places something.
                switch (static_cast<int>(dice.Next() * 5)) {
                    case 0:  // a screw standing up
                        add("screw", steel, Rod(p, p + kUp * (400 * size), 40 * size, 40 * size, 8, 128));
                        add("screwhead", steel, Rod(p + kUp * (400 * size), p + kUp * (460 * size), 90 * size, 90 * size, 6));
                        break;
                    case 1:  // a nut lying flat
                        add("nut", steel, Rod(p, p + kUp * (60 * size), 130 * size, 130 * size, 6, 128));
                        break;
                    case 2:  // a pencil lying on the floor
                        add("pencil", Col(1, 0.8f, 0.15f), Rod(p + kUp * 40 - f * (500 * size), p + kUp * 40 + f * (300 * size), 40, 40, 6));
                        // Begins where the painted shaft ends, with the same radius of 40, and
                        // narrows to 0 for the point.
                        add("pencilwood", Col(0.9f, 0.75f, 0.55f), Rod(p + kUp * 40 + f * (300 * size), p + kUp * 40 + f * (420 * size), 40, 0, 6));
                        break;
                    case 3:  // a toolbox
                        add("toolbox", Shiny(Col(0.8f, 0.12f, 0.1f), 0.5f), OrientedBox(p + kUp * (120 * size), f * (300 * size), kUp * (120 * size), s * (150 * size)));
                        add("handle", steel, OrientedBox(p + kUp * (260 * size), f * (120 * size), kUp * (15 * size), s * (15 * size)));
                        break;
                    default:  // a spanner
                        add("spanner", steel, OrientedBox(p + kUp * 20, f * (450 * size), kUp * 20, s * (45 * size)));
                        add("spanner", steel, Rod(p + f * (470 * size), p + f * (470 * size) + kUp * 40, 110 * size, 110 * size, 6));
                        break;
                }
            });
            break;
        }
        case SceneryStyle::Void: {
            Ground(area, landY, Bright("oddvoid.png", 0.9f, 0.9f, 0.9f), 900, flat, out);
            const Material shapes[3] = {Shiny(Col(1, 0.55f, 0.15f), 0.6f), Shiny(Col(0.95f, 0.92f, 1), 0.6f), Shiny(Col(0.55f, 0.2f, 0.75f), 0.6f)};
            Scatter(area, course, 40, 13, true, [&](Vec3 p, Dice& dice) {
                // These float at any height up to 600 above the course, which is why the scatter
                // keeps clear of it.
                p.y = dice.Range(landY + 200, course.max.y + 600);
                float size = dice.Range(60, 220), a = dice.Range(0, kPi), b = dice.Range(0, kPi);
                Vec3 x{std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b)};
                // The second vector meets x at a dot product of 0.3 * sin(b), so the two can never
                // be parallel and the cross product is never zero. That makes x, y and z a proper
                // set of axes for any a and b.
                Vec3 y = Normalized(Cross(x, Vec3{std::sin(a), 0.3f, -std::cos(a)}));
                Vec3 z = Cross(x, y);
                // A draw of exactly 1 would give index 3; the remainder brings it back to 0.
                const Material& m = shapes[static_cast<int>(dice.Next() * 3) % 3];
                if (dice.Next() < 0.6f)
                    add("cube", m, OrientedBox(p, x * size, y * size, z * size));
                else
                    add("pyramid", m, Spike({p - x * size - z * size, p + x * size - z * size, p + z * size}, p + y * (size * 1.6f)));
            });
            break;
        }
        case SceneryStyle::Pipeworks: {
            Ground(area, landY, Lit("grate.png"), 400, flat, out);
            Material steel = Shiny(Lit("metal.png", 0.75f, 0.85f, 0.9f), 0.8f);
            Scatter(area, course, 7, 14, false, [&](Vec3 p, Dice& dice) {
                bool alongX = dice.Next() < 0.5f;
                // Starting at landY + r keeps the whole pipe above the grating.
                float r = dice.Range(50, 100), y = dice.Range(landY + r, landY + 500);
                Vec3 from = alongX ? Vec3{area.min.x, y, p.z} : Vec3{p.x, y, area.min.z};
                Vec3 to = alongX ? Vec3{area.max.x, y, p.z} : Vec3{p.x, y, area.max.z};
                add("pipe", steel, Rod(from, to, r, r, 8, 512));
                // Gives four flanges, at 15, 38, 61 and 84% of the pipe's length.
                for (float k = 0.15f; k < 1; k += 0.23f) {
                    Vec3 c = from + (to - from) * k;
                    Vec3 d = Normalized(to - from) * 20;
                    add("flange", Col(0.3f, 0.45f, 0.55f), Rod(c - d, c + d, r + 18, r + 18, 10));
                }
            });
            Scatter(area, course, 5, 15, true, [&](Vec3 p, Dice& dice) {
                p.y = landY;
                float r = dice.Range(200, 300), h = dice.Range(300, 600);
                add("tank", steel, Rod(p, p + kUp * h, r, r, 12, 512));
                add("tanktop", steel, HalfSphere(p + kUp * h, r, true, 6, 12));
                // The dome on the tank has radius r, so h + r is its crown and the valve sits
                // right on it.
                add("valve", Col(0.85f, 0.15f, 0.1f), Rod(p + kUp * (h + r) , p + kUp * (h + r + 30), 60, 60, 8));
            });
            break;
        }
        case SceneryStyle::Sea: {
            Ground(area, landY, Lit("sea.png"), 700, flat, out);
            Scatter(area, course, 1, 16, true, [&](Vec3 p, Dice&) {
                p.y = landY;
                add("isle", Lit("cliff.png", 0.7f, 0.65f, 0.55f), Spike(Ring(p, 420, 8), p + kUp * 200, 256));
                // At 150 the island's cone has narrowed to 105, just under the tower's first
                // radius of 110, so the tower covers the rock's tip.
                Vec3 base = p + kUp * 150;
                // Six sections of 110, red first. Each ends at the radius the next begins with,
                // such as 110 to 102 and then 102 to 94, so the taper is unbroken. They end at
                // 660, where the lamp starts.
                for (int k = 0; k < 6; ++k)
                    add(k % 2 ? "lighthousewhite" : "lighthousered", k % 2 ? Col(0.95f, 0.95f, 0.92f) : Col(0.85f, 0.15f, 0.12f),
                        Rod(base + kUp * (k * 110.0f), base + kUp * (k * 110.0f + 110), 110 - k * 8.0f, 102 - k * 8.0f, 12));
                add("lamp", Glow(1, 0.95f, 0.6f), Rod(base + kUp * 660, base + kUp * 740, 55, 55, 8));
                add("lighthousered", Col(0.85f, 0.15f, 0.12f), Spike(Ring(base + kUp * 740, 70, 8), base + kUp * 830));
            });
            Scatter(area, course, 22, 17, true, [&](Vec3 p, Dice& dice) {
                p.y = landY;
                if (dice.Next() < 0.5f)
                    add("buoy", Col(0.9f, 0.2f, 0.15f), Spike(Ring(p, 45, 6), p + kUp * 150));
                else
                    add("rock", Lit("cliff.png", 0.7f, 0.65f, 0.6f), Spike(Ring(p, dice.Range(80, 200), 5, dice.Range(0, 70)), p + kUp * dice.Range(60, 180)));
            });
            break;
        }
        case SceneryStyle::Clouds:
        case SceneryStyle::Treasure: {
            const bool gold = look.scenery == SceneryStyle::Treasure;
            // The Sky race's board draws its own cloudscape; the Master race lies over golden clouds.
            if (gold) Ground(area, landY, Bright("cloudlayer.png", 1, 0.78f, 0.45f), 1100, flat, out);
            const Material puff = gold ? Bright("cloudlayer.png", 1, 0.85f, 0.55f) : Bright("cloudlayer.png", 1, 1, 1);
            // the Sky race sees half as far: its clouds gather close under the course
            const Box near{{course.min.x - 900, 0, course.min.z - 900}, {course.max.x + 900, 0, course.max.z + 900}};
            // Clouds may lie under the course here, as they stay within landY - 20 to landY + 60
            // at their centres.
            Scatter(gold ? area : near, course, gold ? 24 : 18, 18, false, [&](Vec3 p, Dice& dice) {
                p.y = landY + dice.Range(-20, 60);
                Strips cloud;
                for (int k = 0; k < 2; ++k)
                    Append(cloud, SphereShape(p + Vec3{dice.Range(-200, 200), 0, dice.Range(-200, 200)},
                                              {dice.Range(180, 300), dice.Range(60, 110), dice.Range(180, 300)}, 4, 8));
                add("cloud", puff, cloud);
            });
            if (gold) {
                Material metal = Shiny(Lit("gold.png"), 1, 30);
                Scatter(area, course, 8, 19, true, [&](Vec3 p, Dice& dice) {
                    p.y = dice.Range(landY + 150, course.max.y + 300);
                    float r = dice.Range(120, 260), a = dice.Range(0, kPi);
                    Vec3 side{std::cos(a), 0, std::sin(a)};
                    Strips ring;
                    for (int k = 0; k < 12; ++k) {
                        // Twelve rods of 30 degrees each, standing upright in the plane of `side`
                        // and up. The last one ends at a full turn, which closes the ring.
                        float t0 = k * kPi / 6, t1 = (k + 1) * kPi / 6;
                        Vec3 q0 = p + side * (std::cos(t0) * r) + kUp * (std::sin(t0) * r), q1 = p + side * (std::cos(t1) * r) + kUp * (std::sin(t1) * r);
                        Append(ring, Rod(q0, q1, r * 0.12f, r * 0.12f, 4));
                    }
                    add("goldring", metal, ring);
                });
            }
            break;
        }
    }
}

}  // namespace content
