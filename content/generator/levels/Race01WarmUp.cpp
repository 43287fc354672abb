// The Warm-Up race: a gentle course with a sign, an archway and a glass pane.

#include "content/generator/levels/LevelKit.h"

namespace content {

namespace {

constexpr float kPi = 3.14159265f;
const std::string kDrawn = "(NOCOLLIDE)(NOSHADOW)";

// A garden arch across the way at `at`: on each side a trellis of white laths between two
// posts, over the top a pair of round arches joined by rungs, and climbing roses, blooms and
// leaves, up the sides and over the top. Only the posts are solid (they stand past the rails).
void RoseArch(Course& c, Vec3 at) {
    constexpr float kSpan = 170, kDepth = 26, kHeight = 170, kRise = 85;
    const Vec3 s = c.Side(), f = c.Forward(), up{0, 1, 0};
    Strips posts, laths, vines, blooms, hearts, leaves;
    // a point on the arch: across from -1 to 1 over the top, along its depth from -1 to 1
    auto arch = [&](float t, float depth) {
        float a = kPi * (1 - t) * 0.5f;
        return at + s * (kSpan * std::cos(a)) + up * (kHeight + kRise * std::sin(a)) + f * (kDepth * depth);
    };
    // a rose (or a bud) and two leaves beside it, turned by k
    auto rose = [&](Vec3 p, int k, float size) {
        Append(blooms, SphereShape(p, {size, size * 0.8f, size}, 3, 6));
        Append(hearts, SphereShape(p + up * (size * 0.45f), {size * 0.5f, size * 0.45f, size * 0.5f}, 2, 5));
        for (int leaf = 0; leaf < 2; ++leaf) {
            float a = k * 2.1f + leaf * kPi;
            Vec3 d = s * std::cos(a) + f * std::sin(a);
            Append(leaves, SphereShape(p + d * (size * 1.3f) - up * (size * 0.4f), {size * 0.9f, size * 0.3f, size * 0.9f}, 2, 5));
        }
    };
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 base = at + s * (kSpan * side);
        for (float depth : {-1.0f, 1.0f})
            Append(posts, OrientedBox(base + f * (kDepth * depth) + up * (kHeight * 0.5f), s * 5, up * (kHeight * 0.5f), f * 5));
        // the trellis: laths crossing at 45 degrees between the posts
        for (float k = -kDepth * 2; k < kHeight + kDepth * 2; k += 34)
            for (float slope : {-1.0f, 1.0f}) {
                // the line y = k + slope * z, clipped to the panel (z within the depth, y within 8 .. height)
                float z0 = -kDepth, z1 = kDepth;
                auto y = [&](float z) { return k + slope * z; };
                float ya = y(z0), yb = y(z1);
                auto clipZ = [&](float yy) { return (yy - k) / slope; };
                if (ya < 8) z0 = clipZ(8) * 1.0f, ya = 8;
                if (ya > kHeight) z0 = clipZ(kHeight), ya = kHeight;
                if (yb < 8) z1 = clipZ(8), yb = 8;
                if (yb > kHeight) z1 = clipZ(kHeight), yb = kHeight;
                if (z1 - z0 < 6) continue;
                Append(laths, Rod(base + f * z0 + up * ya, base + f * z1 + up * yb, 2, 2, 4));
            }
        // a vine winding up the front post, roses on it
        const Vec3 post = base + f * (-kDepth);
        Vec3 last = post + up * 5;
        for (int i = 1; i <= 8; ++i) {
            float a = i * 1.7f, y = i * (kHeight / 8);
            Vec3 p = post + up * y + (s * std::cos(a) + f * std::sin(a)) * 9;
            Append(vines, Rod(last, p, 2.5f, 2.5f, 4));
            last = p;
            rose(p + (s * std::cos(a) + f * std::sin(a)) * 5, i + (side > 0 ? 3 : 0), i % 2 ? 9.0f : 12.0f);
        }
    }
    // the arch over the top: front and back hoops joined by rungs, roses all along it
    constexpr int kSegments = 14;
    for (int i = 0; i < kSegments; ++i) {
        float t0 = -1 + 2.0f * i / kSegments, t1 = -1 + 2.0f * (i + 1) / kSegments;
        for (float depth : {-1.0f, 1.0f}) Append(posts, Rod(arch(t0, depth), arch(t1, depth), 4, 4, 5));
        if (i % 2 == 0) Append(laths, Rod(arch(t0, -1), arch(t0, 1), 2.5f, 2.5f, 4));
        // the vine waves gently between the hoops
        auto wave = [&](float t) { return arch(t, 0.5f * std::sin(t * 9)) + up * 4; };
        Append(vines, Rod(wave(t0), wave((t0 + t1) * 0.5f), 2, 2, 4));
        Append(vines, Rod(wave((t0 + t1) * 0.5f), wave(t1), 2, 2, 4));
        Vec3 mid = (arch(t0, 0) + arch(t1, 0)) * 0.5f;
        rose(mid + up * 9 + f * (i % 3 == 0 ? -15.0f : i % 3 == 1 ? 2.0f : 15.0f), i, i % 3 == 1 ? 14.0f : 12.0f);
        if (i % 2) rose(arch(t1, i % 4 == 1 ? 0.9f : -0.9f) + up * 3, i + 5, 9);
    }
    for (float side : {-1.0f, 1.0f}) Append(posts, OrientedBox(arch(side, 0) - up * 2, s * 7, up * 4, f * (kDepth + 7)));
    // what a ball meets: each side's posts as one thin block past the rail
    for (float side : {-1.0f, 1.0f})
        c.Piece("O:archway", Col(0.97f, 0.96f, 0.92f, 0), OrientedBox(at + s * (kSpan * side) + up * (kHeight * 0.5f), s * 6, up * (kHeight * 0.5f), f * (kDepth + 5)));
    Dressing d;
    const Material paint = Col(0.97f, 0.96f, 0.92f, 1, 0.3f);
    AddTo(d, "O:arch" + kDrawn, paint, posts);
    AddTo(d, "O:trellis" + kDrawn, paint, laths);
    AddTo(d, "O:vines" + kDrawn, Col(0.3f, 0.5f, 0.18f), vines);
    AddTo(d, "O:leaves" + kDrawn, Col(0.25f, 0.58f, 0.22f, 1, 0.2f), leaves);
    AddTo(d, "O:roses" + kDrawn, Col(1, 0.45f, 0.62f, 1, 0.3f), blooms);
    AddTo(d, "O:rosehearts" + kDrawn, Col(0.92f, 0.16f, 0.38f, 1, 0.3f), hearts);
    c.Dress(d);
}

}  // namespace

WorldFile Race1() {
    Course c(RaceLook(1));
    c.Start();
    c.Flat(500);
    c.Marker("SIGN", c.OnLast(0.5f, -120), c.Heading());
    // a rose arch drawn over the balls, and a glass pane drawn last
    RoseArch(c, c.OnLast(0.7f));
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
