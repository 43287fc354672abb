/*
 * Builds the materials and triangle-strip shapes that models are assembled from, and packs named
 * parts into a mesh file or a one-node world. The shape functions return Strips by value and share
 * no state, so callers can append and place the results freely. Some reshape or cut a basic box or
 * sphere; the round ones walk an angle in equal steps and emit vertices in pairs. Strips woven
 * from such pairs go through OrientStrip with the normal they should face, so that winding agrees
 * with shading.
 */
#include "content/generator/MeshKit.h"

#include <cmath>

namespace content {

Material Col(float r, float g, float b, float a, float shine) {
    Material m = MakeMaterial(r, g, b, "", a);
    // Ambient is 60% of the colour with its own alpha fixed at 1, so r 0.5 gives 0.3; the alpha
    // argument reaches the material only through MakeMaterial.
    m.ambient = {r * 0.6f, g * 0.6f, b * 0.6f, 1};
    if (shine > 0) {
        m.specular = {shine, shine, shine, 1};
        m.power = 20;
    }
    return m;
}

// Unlike Col, this adjusts neither ambient nor specular, so a caller that wants gloss sets those
// fields on the result.
Material Tex(const std::string& texture, float r, float g, float b) { return MakeMaterial(r, g, b, texture); }

MeshFile ModelOf(const std::vector<PartSpec>& parts) {
    MeshFile mesh;
    for (const PartSpec& p : parts) {
        MeshFilePart part;
        part.name = p.name;
        part.material = p.material;
        part.strips = p.strips;
        mesh.parts.push_back(part);
    }
    return mesh;
}

WorldFile ObjectWorldOf(const std::vector<PartSpec>& parts, const std::vector<WorldMarker>& markers) {
    WorldFile world;
    world.markers = markers;
    for (const PartSpec& p : parts) world.root.parts.push_back(MakePart(p.name, p.material, p.strips));
    return world;
}

// Angles are in degrees, and the scale keeps the Placement default.
Strips Rot(const Strips& s, float rx, float ry, float rz, Vec3 t) {
    Placement p;
    p.rotation = {rx, ry, rz};
    p.translation = t;
    return Placed(s, p);
}

Strips Move(const Strips& s, Vec3 t) { return Rot(s, 0, 0, 0, t); }

Strips Scaled(const Strips& s, Vec3 scale, Vec3 t) {
    Placement p;
    p.scale = scale;
    p.translation = t;
    Strips out = Placed(s, p);
    // normals of a non-uniform scale are only approximate, which is fine for shading
    return out;
}

Strips HalfSphere(Vec3 centre, float radius, bool upper, int rings, int segments) {
    Strips all = SphereShape(centre, {radius, radius, radius}, rings, segments);
    // Relies on SphereShape returning one strip per ring, top ring first: with 10 rings the upper
    // half takes strips 0 to 4 and the lower 5 to 9. Both halves cut at the same index, so
    // together they make the whole sphere; an odd count gives the extra ring to the lower half.
    Strips half(upper ? all.begin() : all.begin() + rings / 2, upper ? all.begin() + rings / 2 : all.end());
    return half;
}

Strips FlatDisc(Vec3 centre, float radius, int sides) {
    std::vector<Vec3> points;
    for (int i = 0; i < sides; ++i) {
        float a = 2 * 3.14159265f * i / sides;
        points.push_back(centre + Vec3{radius * std::cos(a), 0, radius * std::sin(a)});
    }
    return {Polygon(points, {0, 1, 0})};
}

namespace {

Vec3 Perpendicular(Vec3 axis) {
    // Expects a unit axis. Crossing with y fails for an axis that is nearly vertical, since the
    // product shrinks toward zero, so from 0.9 upward x takes over as the helper.
    Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    return Normalized(Cross(helper, axis));
}

float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }

}  // namespace

Strips OrientedBox(Vec3 c, Vec3 hx, Vec3 hy, Vec3 hz, float tile, bool skipBottom) {
    Strips unit = BoxShape({-1, -1, -1}, {1, 1, 1}, 0, skipBottom);
    const float lx = Length(hx), ly = Length(hy), lz = Length(hz);
    for (Strip& strip : unit) {
        // Copied before the inner loop overwrites the strip. One normal serves the whole strip,
        // and it also tells which pair of axes spans the face.
        const Vec3 n{strip[0].nx, strip[0].ny, strip[0].nz};
        // Dividing by the lengths turns the half vectors into unit axes, so a flat box keeps true
        // normals; no half vector may have zero length.
        Vec3 normal = Normalized(hx * (n.x / lx) + hy * (n.y / ly) + hz * (n.z / lz));
        for (MeshVertex& v : strip) {
            Vec3 p = c + hx * v.x + hy * v.y + hz * v.z;
            // planar repeat over the face: its two in-face coordinates in world units
            float u = 0, w = 0;
            if (std::fabs(n.y) > 0.5f) {
                // Unit corners are -1 or 1, so a half length of 50 with tile 25 runs u from -2 to
                // 2: four repeats over the 100 units.
                u = v.x * lx;
                w = v.z * lz;
            } else if (std::fabs(n.x) > 0.5f) {
                u = v.z * lz;
                w = -v.y * ly;
            } else {
                u = v.x * lx;
                w = -v.y * ly;
            }
            v = MakeVertex(p, normal, tile > 0 ? u / tile : v.u, tile > 0 ? w / tile : v.v);
        }
    }
    return unit;
}

Strips Rod(Vec3 a, Vec3 b, float ra, float rb, int sides, float tile) {
    Vec3 axis = Normalized(b - a), side = Perpendicular(axis), up = Cross(axis, side);
    std::vector<Vec3> rowA, rowB;
    for (int i = 0; i <= sides; ++i) {
        // The modulo puts the last column exactly on the first, closing the seam without a
        // rounding gap. The column is still doubled because its u must differ there.
        float t = 2 * 3.14159265f * static_cast<float>(i % sides) / static_cast<float>(sides);
        Vec3 d = side * std::cos(t) + up * std::sin(t);
        rowA.push_back(a + d * ra);
        rowB.push_back(b + d * rb);
    }
    Strips out;
    Strip band;
    float run = 0, length = Length(b - a);
    for (int i = 0; i <= sides; ++i) {
        // The texture runs along the chords of the end at a, so on a cone both ends share the u
        // values measured there.
        if (i > 0) run += Length(rowA[i] - rowA[i - 1]);
        Vec3 d = Normalized(rowA[i] - a);
        float u = tile > 0 ? run / tile : static_cast<float>(i) / sides, v = tile > 0 ? length / tile : 1;
        band.push_back(MakeVertex(rowA[i], d, u, 0));
        band.push_back(MakeVertex(rowB[i], d, u, v));
    }
    OrientStrip(band, Normalized(rowA[0] - a));
    out.push_back(band);
    // The doubled closing point served only the side band; a cap takes each corner once. A zero
    // radius gets no cap, as the end is a single point.
    rowA.pop_back();
    rowB.pop_back();
    if (ra > 0) out.push_back(Polygon(rowA, axis * -1.0f, tile));
    if (rb > 0) out.push_back(Polygon(rowB, axis, tile));
    return out;
}

namespace {

// The direction from the axis to step i of an arc from `from` to `to` degrees (0 along `side`,
// 90 along `up`) in `segments` steps.
Vec3 ArcStep(Vec3 side, Vec3 up, float from, float to, int i, int segments) {
    // From 0 to 180 degrees in 4 segments, step 2 lands on 90, which is straight along up. Both
    // vectors must be unit length and perpendicular for the result to be a unit direction.
    float t = (from + (to - from) * static_cast<float>(i) / static_cast<float>(segments)) * 3.14159265f / 180.0f;
    return side * std::cos(t) + up * std::sin(t);
}

}  // namespace

Strip TubeArc(Vec3 a, Vec3 b, Vec3 side, Vec3 up, float r, float from, float to, int segments, bool facingIn, float tile) {
    side = Normalized(side);
    up = Normalized(up);
    Strip strip;
    float length = Length(b - a), run = 0;
    Vec3 last;
    for (int i = 0; i <= segments; ++i) {
        Vec3 d = ArcStep(side, up, from, to, i, segments);
        Vec3 p = a + d * r;
        if (i > 0) run += Length(p - last);
        last = p;
        Vec3 n = facingIn ? d * -1.0f : d;
        float u = tile > 0 ? run / tile : static_cast<float>(i) / segments, v = tile > 0 ? length / tile : 1;
        strip.push_back(MakeVertex(p, n, u, 0));
        // The far edge is the near one shifted by the whole axis, so the radius stays constant and
        // side and up should be perpendicular to b - a.
        strip.push_back(MakeVertex(p + (b - a), n, u, v));
    }
    // the first proper triangle decides: it faces the way of the arc's first normal
    OrientStrip(strip, Vec3{strip[0].nx, strip[0].ny, strip[0].nz});
    return strip;
}

Strips PipeRing(Vec3 c, Vec3 dir, Vec3 side, Vec3 up, float inner, float outer, float halfLength, float from, float to,
                int segments, bool ends) {
    // dir is used as given, while side and up are normalized below; halfLength is a true distance
    // only when dir has unit length.
    const Vec3 a = c - dir * halfLength, b = c + dir * halfLength;
    side = Normalized(side);
    up = Normalized(up);
    Strips out = {TubeArc(a, b, side, up, outer, from, to, segments, false), TubeArc(a, b, side, up, inner, from, to, segments, true)};
    if (!ends) return out;
    for (float k : {-1.0f, 1.0f}) {
        // k picks the end, and the same sign turns the face away from the middle of the pipe.
        const Vec3 at = c + dir * (halfLength * k), facing = dir * k;
        Strip face;
        for (int i = 0; i <= segments; ++i) {
            Vec3 d = ArcStep(side, up, from, to, i, segments);
            face.push_back(MakeVertex(at + d * inner, facing, 0, 0));
            face.push_back(MakeVertex(at + d * outer, facing, 1, 0));
        }
        OrientStrip(face, facing);
        out.push_back(face);
    }
    return out;
}

Strips Torus(Vec3 c, float radius, float tube, int segments, int sides) {
    Strips out;
    for (int i = 0; i < segments; ++i) {
        Strip band;
        for (int k = 0; k <= sides; ++k)
            for (int j : {i, i + 1}) {
                const Vec3 outward = ArcStep({1, 0, 0}, {0, 0, 1}, 0, 360, j, segments);
                // The second arc uses the outward direction as its 0 degrees and y as its 90, so k
                // a quarter of the way round gives the top of the tube, c + outward * radius + y *
                // tube.
                const Vec3 n = ArcStep(outward, {0, 1, 0}, 0, 360, k, sides);
                band.push_back(MakeVertex(c + outward * radius + n * tube, n, static_cast<float>(j) / segments, static_cast<float>(k) / sides));
            }
        OrientStrip(band, Vec3{band[0].nx, band[0].ny, band[0].nz});
        out.push_back(band);
    }
    return out;
}

Strips Spike(const std::vector<Vec3>& base, Vec3 tip, float tile) {
    Strips out;
    Vec3 centre;
    for (const Vec3& p : base) centre = centre + p * (1.0f / static_cast<float>(base.size()));
    for (std::size_t i = 0; i < base.size(); ++i) {
        Vec3 p = base[i], q = base[(i + 1) % base.size()];
        Vec3 normal = Normalized(Cross(q - p, tip - p));
        // The cross product's sign depends on which way round the base is listed. Testing it
        // against the direction from the centre to the edge's midpoint makes either order work.
        if (Dot(normal, (p + q) * 0.5f - centre) < 0) normal = normal * -1.0f;
        out.push_back(Polygon({p, q, tip}, normal, tile));
    }
    return out;
}

std::vector<Vec3> Ring(Vec3 centre, float radius, int sides, float turn) {
    std::vector<Vec3> points;
    for (int i = 0; i < sides; ++i) {
        // Four sides turned by 45 degrees put corners at 45, 135, 225 and 315, a square with its
        // edges along x and z. The first corner is not repeated at the end.
        float a = (turn + 360.0f * i / sides) * 3.14159265f / 180.0f;
        points.push_back(centre + Vec3{radius * std::cos(a), 0, radius * std::sin(a)});
    }
    return points;
}

}  // namespace content
