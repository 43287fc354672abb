/*
 * Builds triangle strips for simple solids and moves them into place. Quad, Polygon and Band make
 * single strips with normals and texture coordinates; the box and cylinder are put together from
 * these, while the sphere makes its own bands. Winding decides which side of a strip is seen, so
 * builders either choose their edge order for it or test the result with OrientStrip and turn it
 * with FlipStrip. Placed then transforms finished strips and keeps their winding right under
 * mirroring.
 */
#include "content/writers/Shapes.h"

#include <cmath>

namespace content {

namespace {

constexpr float kPi = 3.14159265f;

float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }

// Planar texture coordinates for a face with normal n.
void PlanarUv(Vec3 p, Vec3 n, float tile, float& u, float& v) {
    // Without a tile size the texture repeats every 256 units.
    float scale = tile > 0 ? 1.0f / tile : 1.0f / 256.0f;
    float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    // The axis nearest the normal is dropped, as projecting along another would stretch the
    // texture. On a tie y wins, then x. Side faces negate y because v grows downwards.
    if (ay >= ax && ay >= az) {
        u = p.x * scale;
        v = p.z * scale;
    } else if (ax >= az) {
        u = p.z * scale;
        v = -p.y * scale;
    } else {
        u = p.x * scale;
        v = -p.y * scale;
    }
}

}  // namespace

Strip Quad(Vec3 o, Vec3 a, Vec3 b, float tile) {
    Vec3 n = Normalized(Cross(a, b));
    // With a tile of 64, an edge 128 long gets the coordinate 2, so the texture repeats twice
    // along it.
    float ua = tile > 0 ? Length(a) / tile : 1, vb = tile > 0 ? Length(b) / tile : 1;
    return {MakeVertex(o, n, 0, 0), MakeVertex(o + a, n, ua, 0), MakeVertex(o + b, n, 0, vb),
            MakeVertex(o + a + b, n, ua, vb)};
}

// Zigzags between both ends of the outline to turn it into a strip: five points come out as 0, 1,
// 4, 2, 3. The points must be in outline order, and there must be at least one.
Strip Polygon(const std::vector<Vec3>& points, Vec3 normal, float tile) {
    Vec3 n = Normalized(normal);
    std::vector<Vec3> order;
    std::size_t lo = 0, hi = points.size() - 1;
    order.push_back(points[lo++]);
    bool fromLow = true;
    while (lo <= hi) {
        order.push_back(fromLow ? points[lo++] : points[hi--]);
        fromLow = !fromLow;
    }
    Strip strip;
    for (const Vec3& p : order) {
        float u, v;
        PlanarUv(p, n, tile, u, v);
        strip.push_back(MakeVertex(p, n, u, v));
    }
    if (strip.size() >= 3) {
        Vec3 a = strip[0].Position(), b = strip[1].Position(), c = strip[2].Position();
        // The first triangle faces away from the normal, so the outline runs the other way round.
        // Building again from the reversed points turns it, and the second call passes this test.
        if (Dot(Cross(b - a, c - a), n) < 0) {
            std::vector<Vec3> reversed(points.rbegin(), points.rend());
            return Polygon(reversed, normal, tile);
        }
    }
    return strip;
}

// Joins the rows point by point into pairs, one column each. Both rows need the same length, and
// with tile 0 at least two points, since u is divided by the number of columns less one.
Strip Band(const std::vector<Vec3>& rowA, const std::vector<Vec3>& rowB, Vec3 inside, float tile) {
    Strip strip;
    float run = 0;
    for (std::size_t i = 0; i < rowA.size(); ++i) {
        // The distance is measured along rowA alone; both points of a column share its u, which
        // keeps the texture upright.
        if (i > 0) run += Length(rowA[i] - rowA[i - 1]);
        Vec3 mid = (rowA[i] + rowB[i]) * 0.5f;
        Vec3 out = mid - inside;
        // Radial normal away from the inside point, kept perpendicular to the band's height.
        Vec3 up = Normalized(rowB[i] - rowA[i]);
        Vec3 n = Normalized(out - up * Dot(out, up));
        float u = tile > 0 ? run / tile : static_cast<float>(i) / static_cast<float>(rowA.size() - 1);
        float vb = tile > 0 ? Length(rowB[i] - rowA[i]) / tile : 1;
        strip.push_back(MakeVertex(rowA[i], n, u, 0));
        strip.push_back(MakeVertex(rowB[i], n, u, vb));
    }
    // The first column's outward direction decides for the whole strip, as its triangles all turn
    // together.
    OrientStrip(strip, (rowA[0] + rowB[0]) * 0.5f - inside);
    return strip;
}

// Swapping the points of each pair reverses every triangle: 0 1 2 3 becomes 1 0 3 2. The quad is
// then split along 0-3 instead of 1-2, which changes nothing visible while it is flat.
void FlipStrip(Strip& strip) {
    if (strip.size() == 3) {
        std::swap(strip[1], strip[2]);
        return;
    }
    for (std::size_t i = 0; i + 1 < strip.size(); i += 2) std::swap(strip[i], strip[i + 1]);
}

void OrientStrip(Strip& strip, Vec3 direction) {
    for (const auto& t : StripTriangles(strip)) {
        Vec3 n = Cross(t[1].Position() - t[0].Position(), t[2].Position() - t[0].Position());
        // Triangles without area have no side to test. They occur where a row shrinks to one
        // point, as at a sphere's pole or a cone's tip. A strip with no other triangles stays as
        // it is.
        if (Dot(n, n) < 1e-8f) continue;
        if (Dot(n, direction) < 0) FlipStrip(strip);
        return;
    }
}

Strips BoxShape(Vec3 lo, Vec3 hi, float tile, bool skipBottom) {
    Vec3 d = hi - lo;
    Vec3 ex{d.x, 0, 0}, ey{0, d.y, 0}, ez{0, 0, d.z};
    Strips s;
    // Quad faces the side of its first edge crossed with its second, so the edge order alone turns
    // each face outwards: ez x ex points to +y, and the bottom swaps them for -y.
    s.push_back(Quad({lo.x, hi.y, lo.z}, ez, ex, tile));  // top, normal +y
    if (!skipBottom) s.push_back(Quad(lo, ex, ez, tile));  // bottom, -y
    s.push_back(Quad(lo, ez, ey, tile));                  // -x
    s.push_back(Quad({hi.x, lo.y, lo.z}, ey, ez, tile));  // +x
    s.push_back(Quad(lo, ey, ex, tile));                  // -z
    s.push_back(Quad({lo.x, lo.y, hi.z}, ex, ey, tile));  // +z
    return s;
}

Strips CylinderShape(Vec3 base, float r0, float r1, float height, int sides, float tile) {
    std::vector<Vec3> bottom, top;
    for (int i = 0; i <= sides; ++i) {
        // The remainder makes the last point exactly equal to the first, so the seam closes
        // without a rounding gap. It is still a separate column, so u runs on to the end of the
        // texture.
        float a = 2 * kPi * static_cast<float>(i % sides) / static_cast<float>(sides);
        bottom.push_back(base + Vec3{r0 * std::cos(a), 0, r0 * std::sin(a)});
        top.push_back(base + Vec3{r1 * std::cos(a), height, r1 * std::sin(a)});
    }
    Strips s;
    s.push_back(Band(bottom, top, base, tile));
    // The caps need the outline without its repeated closing point.
    bottom.pop_back();
    top.pop_back();
    // A radius of 0 is a cone's tip and has no cap.
    if (r1 > 0) s.push_back(Polygon(top, {0, 1, 0}, tile));
    if (r0 > 0) s.push_back(Polygon(bottom, {0, -1, 0}, tile));
    return s;
}

Strips SphereShape(Vec3 c, Vec3 r, int rings, int segments) {
    Strips s;
    for (int ring = 0; ring < rings; ++ring) {
        // Rings run from the top pole (angle 0) to the bottom one (pi), and v is the same angle
        // divided by pi, from 0 to 1.
        float a0 = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        float a1 = kPi * static_cast<float>(ring + 1) / static_cast<float>(rings);
        Strip strip;
        for (int seg = 0; seg <= segments; ++seg) {
            float b = 2 * kPi * static_cast<float>(seg % segments) / static_cast<float>(segments);
            for (float a : {a0, a1}) {
                Vec3 unit{std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b)};
                Vec3 p = c + Vec3{unit.x * r.x, unit.y * r.y, unit.z * r.z};
                strip.push_back(MakeVertex(p, Normalized(unit), static_cast<float>(seg) / segments,
                                           a / kPi));
            }
        }
        // Outward: compare with the direction from the centre to the band's middle.
        float am = (a0 + a1) * 0.5f;
        OrientStrip(strip, Vec3{std::sin(am), std::cos(am), 0});
        s.push_back(strip);
    }
    return s;
}

Vec3 PlacePoint(Vec3 p, const Placement& pl) {
    // Scale comes first, along the shape's own axes, and translation last, so the turn is about
    // the shape's origin. For example, (1, 0, 0) turned 90 degrees about Y ends at (0, 0, -1)
    // before translation.
    p = {p.x * pl.scale.x, p.y * pl.scale.y, p.z * pl.scale.z};
    auto rad = [](float deg) { return deg * kPi / 180.0f; };
    // Row-vector rotations about X, then Y, then Z (left-handed, y up).
    float cx = std::cos(rad(pl.rotation.x)), sx = std::sin(rad(pl.rotation.x));
    p = {p.x, p.y * cx - p.z * sx, p.y * sx + p.z * cx};
    float cy = std::cos(rad(pl.rotation.y)), sy = std::sin(rad(pl.rotation.y));
    p = {p.x * cy + p.z * sy, p.y, -p.x * sy + p.z * cy};
    float cz = std::cos(rad(pl.rotation.z)), sz = std::sin(rad(pl.rotation.z));
    p = {p.x * cz - p.y * sz, p.x * sz + p.y * cz, p.z};
    return p + pl.translation;
}

Strips Placed(const Strips& strips, const Placement& pl) {
    Strips out = strips;
    Placement turn = pl;
    // Normals are directions and must not be shifted, so they pass through PlacePoint with the
    // rotation alone.
    turn.translation = {};
    turn.scale = {1, 1, 1};
    // One or three negative factors mirror the shape and reverse its winding; two cancel out.
    // Scale (-1, 1, 1) gives -1 and flips the strips, (-1, -1, 1) gives 1 and does not.
    bool mirrored = pl.scale.x * pl.scale.y * pl.scale.z < 0;
    for (Strip& strip : out) {
        for (MeshVertex& v : strip) {
            Vec3 p = PlacePoint(v.Position(), pl);
            Vec3 n = Normalized(PlacePoint({v.nx, v.ny, v.nz}, turn));
            v.x = p.x;
            v.y = p.y;
            v.z = p.z;
            v.nx = n.x;
            v.ny = n.y;
            v.nz = n.z;
        }
        if (mirrored) FlipStrip(strip);
    }
    return out;
}

void Append(Strips& a, const Strips& b) { a.insert(a.end(), b.begin(), b.end()); }

}  // namespace content
