#include "content/generator/Course.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {
constexpr float kRailHeight = 30, kRailWidth = 14;

Strips Slab(const std::vector<Vec3>& top, float thickness, Strip* topFace, float tile) {
    // top: four corners in order around the quad; the slab hangs below them
    std::vector<Vec3> bottom;
    for (const Vec3& p : top) bottom.push_back(p - Vec3{0, thickness, 0});
    *topFace = Polygon(top, {0, 1, 0}, tile);
    Strips sides;
    Vec3 centre = (top[0] + top[2]) * 0.5f - Vec3{0, thickness * 0.5f, 0};
    sides.push_back(Polygon(bottom, {0, -1, 0}, tile));
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        std::vector<Vec3> face = {top[i], top[j], bottom[j], bottom[i]};
        Vec3 mid = (top[i] + bottom[j]) * 0.5f;
        sides.push_back(Polygon(face, mid - centre, tile));
    }
    return sides;
}
}  // namespace

Course::Course(const LevelLook& l) : look(l) {
    world.fog = l.fog;
    world.ambient = l.ambient;
    WorldLight sun;
    sun.position = {1500, 2500, -1200};
    sun.target = {0, 0, 0};
    sun.diffuse = {l.sun.x, l.sun.y, l.sun.z, 1};
    WorldLight fill;
    fill.position = {-1500, 800, 1500};
    fill.target = {0, 0, 0};
    fill.diffuse = {0.3f, 0.3f, 0.35f, 1};
    world.lights = {sun, fill};
}

Vec3 Course::Forward() const { return direction == 'Z' ? Vec3{0, 0, 1} : Vec3{-1, 0, 0}; }
Vec3 Course::Side() const { return direction == 'Z' ? Vec3{1, 0, 0} : Vec3{0, 0, 1}; }
float Course::Heading() const { return direction == 'Z' ? 0.0f : 90.0f; }

void Course::AddLeaf(const std::vector<PartSpec>& parts) {
    WorldNode node;
    for (const PartSpec& p : parts)
        if (!p.strips.empty()) node.parts.push_back(MakePart(p.name, p.material, p.strips));
    world.root.children.push_back(node);
}

Strips Course::Rails(const std::vector<Vec3>& top) const {
    Strips trim;
    // rails along the two long edges: top[0]-top[1] and top[3]-top[2]
    for (auto edge : {std::pair<int, int>{0, 1}, std::pair<int, int>{3, 2}}) {
        Vec3 a = top[edge.first], b = top[edge.second];
        Vec3 inward = Normalized((top[edge.first == 0 ? 3 : 0] - a));
        Vec3 a2 = a + inward * kRailWidth, b2 = b + inward * kRailWidth;
        Vec3 up{0, kRailHeight, 0};
        std::vector<Vec3> railTop = {a + up, b + up, b2 + up, a2 + up};
        Strip railFace;
        Strips rail = Slab(railTop, kRailHeight, &railFace, 64);
        trim.push_back(railFace);
        Append(trim, rail);
    }
    return trim;
}

void Course::FloorSlab(const std::vector<Vec3>& top, bool rails) {
    Strip topFace;
    Strips trim = Slab(top, floorThickness, &topFace, 128);
    if (rails) Append(trim, Rails(top));
    // The untextured part comes first, the floor tile second: arenas take their skin from that order.
    AddLeaf({{"trim", Col(look.trim.x, look.trim.y, look.trim.z), trim}, {"floor", Tex(look.tile), {topFace}}});
}

void Course::Flat(float length, float width, bool rails, const FloorHole* hole) {
    Vec3 f = Forward(), side = Side(), s = side * (width * 0.5f);
    Vec3 a = cursor, b = cursor + f * length;
    if (!hole) {
        FloorSlab({a - s, b - s, b + s, a + s}, rails);
    } else {
        // four slabs around the hole: before, after, and the two sides beside it
        float h0 = hole->along - hole->halfAlong, h1 = hole->along + hole->halfAlong;
        float s0 = hole->side - hole->halfSide, s1 = hole->side + hole->halfSide;
        auto rect = [&](float u0, float u1, float v0, float v1) {
            if (u1 - u0 < 1 || v1 - v0 < 1) return;
            FloorSlab({a + f * u0 + side * v0, a + f * u1 + side * v0, a + f * u1 + side * v1, a + f * u0 + side * v1}, false);
        };
        rect(0, h0, -width * 0.5f, width * 0.5f);
        rect(h1, length, -width * 0.5f, width * 0.5f);
        rect(h0, h1, -width * 0.5f, s0);
        rect(h0, h1, s1, width * 0.5f);
        if (rails) AddLeaf({{"trim", Col(look.trim.x, look.trim.y, look.trim.z), Rails({a - s, b - s, b + s, a + s})}});
    }
    lastStart = a;
    lastEnd = b;
    lastWidth = width;
    locus.push_back(a);
    cursor = b;
    float safe = length * 0.5f;
    if (hole && std::fabs(safe - hole->along) < hole->halfAlong + 40) safe = (hole->along - hole->halfAlong) * 0.5f;
    SafeSpot(a + f * safe);
}

void Course::Ramp(float length, float rise, float width) {
    Vec3 f = Forward(), s = Side() * (width * 0.5f);
    Vec3 a = cursor, b = cursor + f * length + Vec3{0, rise, 0};
    FloorSlab({a - s, b - s, b + s, a + s}, true);
    lastStart = a;
    lastEnd = b;
    lastWidth = width;
    locus.push_back(a);
    cursor = b;
}

void Course::Turn(char to) {
    if (to == direction) return;
    Vec3 f = Forward(), s = Side() * (lastWidth * 0.5f);
    Vec3 a = cursor, b = cursor + f * (lastWidth * 0.5f);
    FloorSlab({a - s, b - s, b + s, a + s}, false);
    Vec3 centre = cursor + f * (lastWidth * 0.25f);
    SafeSpot(centre);
    Vec3 pivot = cursor;
    direction = to;
    cursor = pivot + Forward() * (lastWidth * 0.5f);
}

void Course::Gap(float length, float drop) {
    locus.push_back(cursor);
    cursor = cursor + Forward() * length - Vec3{0, drop, 0};
}

Vec3 Course::OnLast(float fraction, float side, float height) const {
    return lastStart + (lastEnd - lastStart) * fraction + Side() * side + Vec3{0, height, 0};
}

void Course::Marker(const std::string& name, Vec3 p, float angle2) { world.markers.push_back(MakeMarker(name, p, {0, angle2, 0})); }

void Course::MarkerWithMaterial(const std::string& name, Vec3 p, float angle2, const Material& m) {
    world.markers.push_back(MakeMarker(name, p, {0, angle2, 0}, m));
}

void Course::Piece(const std::string& name, const Material& material, const Strips& strips) { AddLeaf({{name, material, strips}}); }

void Course::Zone(const std::string& name, Vec3 c, Vec3 h) { Piece(name, Col(1, 1, 1, 0), BoxShape(c - h, c + h)); }

void Course::Path(const std::string& name, const std::vector<Vec3>& points) { world.paths.push_back({name, points}); }

void Course::SafeSpot(Vec3 p, const std::string& suffix) {
    world.markers.push_back(MakeMarker("SAFESPOT" + suffix + std::to_string(++safeCount), p));
}

void Course::Start(float width) {
    Flat(400, width);
    Vec3 at = OnLast(0.3f);
    Marker("START1-1", at, Heading());
    Marker("START2-1", at + Side() * -70, Heading());
    Marker("START2-2", at + Side() * 70, Heading());
    Vec3 pole = OnLast(0.05f, width * 0.5f + 10, 160);
    MarkerWithMaterial("FLAG", pole, Heading(), Tex("flagcloth.png"));
    Piece("flagpole(NOSHADOW)", Col(0.9f, 0.9f, 0.9f, 1, 0.6f), CylinderShape(pole - Vec3{0, 200, 0}, 5, 5, 210, 8));
}

void Course::Goal(float length, float width, GoalSign shape) {
    Vec3 f = Forward(), s = Side() * (width * 0.5f);
    Vec3 a = cursor, b = cursor + f * length;
    Strip topFace;
    Strips trim = Slab({a - s, b - s, b + s, a + s}, floorThickness, &topFace, 128);
    AddLeaf({{"trim", Col(look.trim.x, look.trim.y, look.trim.z), trim}, {"N:GOAL", Tex(look.tile), {topFace}}});
    lastStart = a;
    lastEnd = b;
    locus.push_back(a);
    locus.push_back(b);
    // An arch over the goal pad with the goal picture, facing the player.
    Vec3 arch = a + f * (length * 0.5f);
    Strips posts = BoxShape(arch - s - Vec3{12, 0, 12}, arch - s + Vec3{12, 200, 12});
    Append(posts, BoxShape(arch + s - Vec3{12, 0, 12}, arch + s + Vec3{12, 200, 12}));
    Strips sign;
    std::string picture;
    if (shape == GoalSign::Round) {
        // A disc on a crossbar, its picture mapped over the disc's square.
        constexpr float kRadius = 90;
        constexpr int kSides = 24;
        Vec3 centre = arch + Vec3{0, 200 + kRadius, 0} - f * 14;
        Vec3 right = Normalized(s), up{0, 1, 0};
        std::vector<Vec3> ring;
        for (int i = 0; i < kSides; ++i) {
            float t = 2 * 3.14159265f * float(i) / float(kSides);
            ring.push_back(centre + right * (std::cos(t) * kRadius) + up * (std::sin(t) * kRadius));
        }
        Strip disc = Polygon(ring, f * -1);
        for (MeshVertex& v : disc) {
            Vec3 d = v.Position() - centre;
            v.u = 0.5f + Dot(d, right) / (2 * kRadius);
            v.v = 0.5f - Dot(d, up) / (2 * kRadius);
        }
        sign = {disc};
        Append(posts, BoxShape(arch - s + Vec3{0, 180, 0} - f * 12 + Vec3{-2, 0, -2}, arch + s + Vec3{0, 200, 0} + Vec3{2, 0, 2} - f * 2));
        picture = "goal-round.png";
    } else {
        Vec3 boardLow = arch - s * 0.8f + Vec3{0, 180, 0} - f * 14;
        sign = {Quad(boardLow, Vec3{0, 100, 0}, s * 1.6f)};
        OrientStrip(sign[0], f * -1);
        Append(posts, BoxShape(arch - s * 0.8f + Vec3{0, 180, 0} - f * 12 + Vec3{-2, 0, -2}, arch + s * 0.8f + Vec3{0, 280, 0} + Vec3{2, 0, 2} - f * 2));
        picture = "goal.png";
    }
    AddLeaf({{"goalposts", Col(0.9f, 0.9f, 0.95f, 1, 0.5f), posts}, {"goalsign", Tex(picture), sign}});
    SafeSpot(arch - f * (length * 0.3f));
    cursor = b;
}

WorldFile Course::Finish(bool withLocus) {
    WorldFile out = world;
    std::vector<Vec3> points = NodePoints(out.root, out.rawVertices);
    for (const WorldMarker& m : out.markers) points.push_back(m.position);
    Box box = BoxOf(points);
    // The kill zone under everything: a ball that falls off is finished there.
    Vec3 lo{box.min.x - 2500, box.min.y - 900, box.min.z - 2500}, hi{box.max.x + 2500, box.min.y - 850, box.max.z + 2500};
    WorldNode limit;
    limit.parts.push_back(MakePart("E:LIMIT", Col(1, 0, 0, 0), BoxShape(lo, hi)));
    out.root.children.push_back(limit);
    if (withLocus && !locus.empty()) {
        std::vector<Vec3> path = locus;
        path.push_back(cursor);
        out.paths.push_back({"CAMERALOCUS", path});
    }
    return out;
}

}  // namespace content
