/*
 * Lays a course by moving a cursor: each leg builds its geometry from the cursor and the current
 * direction, then leaves the cursor where the next leg begins. Pieces collect in placed, markers
 * and paths in world, and floor outlines in footprints. The last floor's ends and width are
 * remembered so that markers, the flag and corners can be set relative to it, which makes the
 * order of calls matter. Finish then measures the course, adds supports, land and the kill zone,
 * and groups the pieces into leaves.
 */
#include "content/generator/Course.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace content {

namespace {
constexpr float kRailHeight = 30, kRailWidth = 14;
// Dressing and floors are gathered into leaves by squares of this size, so that one leaf holds
// one part per material nearby: few draws, and whole leaves out of view are skipped.
constexpr float kCell = 1200;
const Material kUnseen = Col(1, 1, 1, 0);

// Averages the corners. SlabBody and Rails use the result as an inside point to tell outward from
// inward, which holds because the outlines are convex.
Vec3 Centroid(const std::vector<Vec3>& points) {
    Vec3 c;
    for (const Vec3& p : points) c = c + p * (1.0f / static_cast<float>(points.size()));
    return c;
}

// A convex slab under the top corners (in order around it): its top face and the rest.
Strips SlabBody(const std::vector<Vec3>& top, float thickness, Strip* topFace, float topTile, float sideTile) {
    std::vector<Vec3> bottom;
    for (const Vec3& p : top) bottom.push_back(p - Vec3{0, thickness, 0});
    *topFace = Polygon(top, {0, 1, 0}, topTile);
    Strips sides;
    sides.push_back(Polygon(bottom, {0, -1, 0}, sideTile));
    // The middle of the slab's body, half the thickness below the top, from which each side face
    // is pointed away.
    const Vec3 centre = Centroid(top) - Vec3{0, thickness * 0.5f, 0};
    for (std::size_t i = 0; i < top.size(); ++i) {
        std::size_t j = (i + 1) % top.size();
        std::vector<Vec3> face = {top[i], top[j], bottom[j], bottom[i]};
        // Opposite corners of the side face, so their average is the face's middle. Its height is
        // dropped from the outward direction below, which keeps that direction level on a sloping
        // slab too.
        Vec3 mid = (top[i] + bottom[j]) * 0.5f;
        Vec3 out = mid - centre;
        out.y = 0;
        sides.push_back(Polygon(face, out, sideTile));
    }
    return sides;
}

// Turns a material into text so that two can be compared for merging. std::to_string writes six
// decimals, so values that differ only beyond those count as the same material.
std::string MaterialKey(const Material& m) {
    std::string key = m.texture;
    for (const Color4& c : {m.ambient, m.diffuse, m.specular, m.emissive})
        for (float f : {c.r, c.g, c.b, c.a}) key += ":" + std::to_string(f);
    return key + ":" + std::to_string(m.power) + ":" + std::to_string(m.stencil);
}

Box PartBox(const PartSpec& part) {
    std::vector<Vec3> points;
    for (const Strip& s : part.strips)
        for (const MeshVertex& v : s) points.push_back(v.Position());
    return BoxOf(points);
}

}  // namespace

// Extends the entry with the same name and an equal material, or starts a new one. Empty geometry
// is ignored, and entries keep the order in which they were first added.
void AddTo(Dressing& dressing, const std::string& name, const Material& material, const Strips& strips) {
    if (strips.empty()) return;
    const std::string key = MaterialKey(material);
    for (PartSpec& p : dressing)
        if (p.name == name && MaterialKey(p.material) == key) {
            Append(p.strips, strips);
            return;
        }
    dressing.push_back({name, material, strips});
}

// Takes fog, ambient and lights from the first look once; a later Restyle leaves them alone. The
// fill light shines from the side opposite the sun at 0.4 of its height: a sun at (1500, 2500,
// 600) gives a fill at (-1500, 1000, -600), faintly tinted by the fog.
Course::Course(const LevelLook& l) : look(l), firstLook(l) {
    world.fog = l.fog;
    world.ambient = l.ambient;
    WorldLight sun;
    sun.position = l.sunFrom;
    sun.target = {0, 0, 0};
    sun.diffuse = {l.sun.x, l.sun.y, l.sun.z, 1};
    WorldLight fill;
    fill.position = {-l.sunFrom.x, l.sunFrom.y * 0.4f, -l.sunFrom.z};
    fill.target = {0, 0, 0};
    fill.diffuse = {0.22f + 0.1f * l.fog.x, 0.22f + 0.1f * l.fog.y, 0.25f + 0.1f * l.fog.z, 1};
    world.lights = {sun, fill};
}

// Affects only what is built afterwards: placed pieces already carry their materials, and each
// footprint holds its own copy of the look for its support.
void Course::Restyle(const LevelLook& next) { look = next; }

Vec3 Course::Forward() const { return direction == 'Z' ? Vec3{0, 0, 1} : Vec3{-1, 0, 0}; }
// Turns together with Forward, so corners listed as a - s, b - s, b + s, a + s run the same way
// round in both directions, and edges 0 and 2 are the long sides.
Vec3 Course::Side() const { return direction == 'Z' ? Vec3{1, 0, 0} : Vec3{0, 0, 1}; }
float Course::Heading() const { return direction == 'Z' ? 0.0f : 90.0f; }

// Drops parts without strips, since Leaves needs points to find the cell of a merged part.
void Course::Add(const PartSpec& part, bool merge, bool scenery) {
    if (!part.strips.empty()) placed.push_back({part, merge, scenery});
}

void Course::Rails(const std::vector<Vec3>& top, const std::vector<int>& edges) {
    const Vec3 centre = Centroid(top);
    Dressing dressing;
    for (int edge : edges) {
        Vec3 a = top[static_cast<std::size_t>(edge)], b = top[(static_cast<std::size_t>(edge) + 1) % top.size()];
        Vec3 along = Normalized(b - a), toCentre = centre - a;
        // Removes the part of toCentre that runs along the edge, leaving the direction square to
        // it. For an edge from (-160, 0, 0) to (-160, 0, 400) with the centre at (0, 0, 200),
        // (160, 0, 200) becomes (160, 0, 0), so inward is +x. Levelling and normalizing again
        // keeps the rail's full width horizontal on a ramp.
        Vec3 inward = Normalized(toCentre - along * Dot(toCentre, along));
        inward.y = 0;
        inward = Normalized(inward);
        Vec3 up{0, kRailHeight, 0};
        Strip railFace;
        // SlabBody builds downward from the corners it is given, so they are raised by the rail's
        // height to make the rail stand on the floor.
        Strips rail = SlabBody({a + up, b + up, b + inward * kRailWidth + up, a + inward * kRailWidth + up}, kRailHeight, &railFace, 64, 64);
        rail.push_back(railFace);
        if (look.edgeStyle == EdgeStyle::Plain) {
            Add({"trim", Col(look.trim.x, look.trim.y, look.trim.z), rail}, true);
        } else {
            // The rail a ball meets is the same for every look; what is drawn is the look's edge.
            Add({"rail(NOSHADOW)", kUnseen, rail}, true);
            DressEdge(look, a, b, inward, dressing);
        }
    }
    Dress(dressing);
}

void Course::FloorSlab(const std::vector<Vec3>& top, const std::vector<int>& railEdges, const Dressing& marks) {
    Strip topFace;
    Strips sides = SlabBody(top, floorThickness, &topFace, look.floorRepeat, look.sideRepeat);
    // Sides, marks and top are added in this order because Leaves keeps the order of first
    // appearance within a leaf, and marks must come before the top they lie on.
    Add({"side", look.side, sides}, true);
    Dress(marks);
    Add({"floor", look.floor, {topFace}}, true);
    Rails(top, railEdges);
    if (top.size() == 4 && railEdges.size() == 2) Tube(top);
    // Kept for Finish, which builds the support under this outline once the height of the land is
    // known.
    footprints.push_back({top, floorThickness, look});
}

void Course::Tube(const std::vector<Vec3>& top) {
    if (look.edgeStyle != EdgeStyle::Tube) return;
    Dressing tube;
    DressTube(look, top, tube);
    Dress(tube);
}

void Course::Slab(const std::vector<Vec3>& top, const std::vector<int>& edges, const Dressing& marks) {
    FloorSlab(top, edges, marks);
}

// Top and body go in as one unseen part without rails. The footprint is still recorded, so the
// slab gets a support like a visible floor.
void Course::HiddenSlab(const std::vector<Vec3>& top) {
    Strip topFace;
    Strips body = SlabBody(top, floorThickness, &topFace, look.floorRepeat, look.sideRepeat);
    body.push_back(topFace);
    Add({"floor(NOSHADOW)", kUnseen, body}, true);
    footprints.push_back({top, floorThickness, look});
}

void Course::Dress(const Dressing& dressing) {
    for (const PartSpec& p : dressing) Add(p, true);
}

void Course::Flat(float length, float width, bool rails, const FloorHole* hole, float safeAlong) {
    Vec3 f = Forward(), side = Side(), s = side * (width * 0.5f);
    Vec3 a = cursor, b = cursor + f * length;
    const std::vector<int> both = rails ? std::vector<int>{0, 2} : std::vector<int>{};
    if (!hole) {
        FloorSlab({a - s, b - s, b + s, a + s}, both);
    } else {
        // four slabs around the hole: before, after, and the two sides beside it
        float h0 = hole->along - hole->halfAlong, h1 = hole->along + hole->halfAlong;
        float s0 = hole->side - hole->halfSide, s1 = hole->side + hole->halfSide;
        auto rect = [&](float u0, float u1, float v0, float v1) {
            if (u1 - u0 < 1 || v1 - v0 < 1) return;
            FloorSlab({a + f * u0 + side * v0, a + f * u1 + side * v0, a + f * u1 + side * v1, a + f * u0 + side * v1}, {});
            // FloorSlab has just recorded this fragment as a floor. It is removed because the
            // whole platform is recorded once below; otherwise each fragment would get its own
            // support.
            footprints.pop_back();
        };
        // With length 400 and a hole at 200 of half length 50, the pieces cover 0 to 150, 250 to
        // 400, and 150 to 250 on either side. Pieces under one unit long or wide are skipped, as
        // when the hole reaches the platform's border.
        rect(0, h0, -width * 0.5f, width * 0.5f);
        rect(h1, length, -width * 0.5f, width * 0.5f);
        rect(h0, h1, -width * 0.5f, s0);
        rect(h0, h1, s1, width * 0.5f);
        Rails({a - s, b - s, b + s, a + s}, both);
        if (rails) Tube({a - s, b - s, b + s, a + s});
        footprints.push_back({{a - s, b - s, b + s, a + s}, floorThickness, look});
    }
    lastStart = a;
    lastEnd = b;
    lastWidth = width;
    // Only the start of the leg is stored; the next leg adds its own start, and Finish closes the
    // path with the cursor.
    locus.push_back(a);
    cursor = b;
    float safe = length * safeAlong;
    // Keeps the safe spot off the hole and 40 units around it by moving it halfway between the
    // platform's start and the hole. For a hole at 200 of half length 50, a spot at 200 moves to
    // 75.
    if (hole && std::fabs(safe - hole->along) < hole->halfAlong + 40) safe = (hole->along - hole->halfAlong) * 0.5f;
    SafeSpot(a + f * safe);
}

// The length is measured horizontally and a negative rise slopes down. No safe spot is placed
// here.
void Course::Ramp(float length, float rise, float width) {
    Vec3 f = Forward(), s = Side() * (width * 0.5f);
    Vec3 a = cursor, b = cursor + f * length + Vec3{0, rise, 0};
    FloorSlab({a - s, b - s, b + s, a + s}, {0, 2});
    lastStart = a;
    lastEnd = b;
    lastWidth = width;
    locus.push_back(a);
    cursor = b;
}

// Extends the last floor by half its width, then starts the new direction from that floor's side.
// Heading +z at z = 1000 with width 320, the corner fills z 1000 to 1160 and the cursor moves to x
// = -160, z = 1000, so an equally wide floor meets the corner flush. Turning to the current
// direction does nothing.
void Course::Turn(char to) {
    if (to == direction) return;
    Vec3 f = Forward(), s = Side() * (lastWidth * 0.5f);
    Vec3 a = cursor, b = cursor + f * (lastWidth * 0.5f);
    FloorSlab({a - s, b - s, b + s, a + s}, {});
    Vec3 centre = cursor + f * (lastWidth * 0.25f);
    SafeSpot(centre);
    Vec3 pivot = cursor;
    direction = to;
    cursor = pivot + Forward() * (lastWidth * 0.5f);
}

// Records the edge in the locus before jumping. The last floor stays the same, so OnLast still
// refers to the floor before the gap.
void Course::Gap(float length, float drop) {
    locus.push_back(cursor);
    cursor = cursor + Forward() * length - Vec3{0, drop, 0};
}

// Follows the slope between the floor's ends, but takes the sideways direction from the current
// heading, so ask for places on a floor before turning away from it.
Vec3 Course::OnLast(float fraction, float side, float height) const {
    return lastStart + (lastEnd - lastStart) * fraction + Side() * side + Vec3{0, height, 0};
}

void Course::Marker(const std::string& name, Vec3 p, float angle2) { world.markers.push_back(MakeMarker(name, p, {0, angle2, 0})); }

void Course::MarkerWithMaterial(const std::string& name, Vec3 p, float angle2, const Material& m) {
    world.markers.push_back(MakeMarker(name, p, {0, angle2, 0}, m));
}

// Not merged, so the piece keeps a leaf to itself under its own name.
void Course::Piece(const std::string& name, const Material& material, const Strips& strips) { Add({name, material, strips}, false); }

void Course::Zone(const std::string& name, Vec3 c, Vec3 h) { Piece(name, kUnseen, BoxShape(c - h, c + h)); }

void Course::Path(const std::string& name, const std::vector<Vec3>& points) { world.paths.push_back({name, points}); }

// One counter serves every suffix, so numbers start at 1 and never repeat within a course.
void Course::SafeSpot(Vec3 p, const std::string& suffix) {
    world.markers.push_back(MakeMarker("SAFESPOT" + suffix + std::to_string(++safeCount), p));
}

void Course::Start(float width) {
    Flat(400, width);
    Vec3 at = OnLast(0.3f);
    Marker("START1-1", at, Heading());
    Marker("START2-1", at + Side() * -70, Heading());
    Marker("START2-2", at + Side() * 70, Heading());
    // The flag stands beside the floor; round a pipe it stands outside the pipe, past the flange
    // at its end and clear of its swing, on an arm out from the floor.
    const bool piped = look.edgeStyle == EdgeStyle::Tube;
    const float out = piped ? TubeReach(width) + 25 : width * 0.5f + 10;
    Vec3 pole = OnLast(piped ? 0.1f : 0.05f, out, 160);
    const Material chrome = Col(0.9f, 0.9f, 0.9f, 1, 0.6f);
    MarkerWithMaterial("FLAG", pole, Heading(), Tex("flagcloth.png"));
    Piece("flagpole(NOSHADOW)", chrome, CylinderShape(pole - Vec3{0, 200, 0}, 5, 5, 210, 8));
    if (piped) {
        // Lies 20 below the floor's top; the pole's point, 160 above it, is lowered by 180 to the
        // same height, so the arm runs level.
        const Vec3 foot = OnLast(0.1f, width * 0.5f, -20);
        Dress({{"flagarm(NOCOLLIDE)(NOSHADOW)", chrome, OrientedBox((foot + pole - Vec3{0, 180, 0}) * 0.5f, Side() * ((out - width * 0.5f) * 0.5f),
                                                                   Vec3{0, 8, 0}, Forward() * 6)}});
    }
}

void Course::Goal(float length, float width, GoalSign shape) {
    Vec3 f = Forward(), s = Side() * (width * 0.5f);
    Vec3 a = cursor, b = cursor + f * length;
    Strip topFace;
    Strips sides = SlabBody({a - s, b - s, b + s, a + s}, floorThickness, &topFace, 128, look.sideRepeat);
    Add({"side", look.side, sides}, true);
    // The pad's top is the named goal piece itself, so it goes in unmerged instead of through
    // FloorSlab, and the pad has no rails.
    Piece("N:GOAL", look.floor, {topFace});
    footprints.push_back({{a - s, b - s, b + s, a + s}, floorThickness, look});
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
        // The crossbar's top is at 200, so a centre one radius higher rests the disc on it.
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
            // Maps the disc's enclosing square to 0 to 1: the centre gets 0.5, the rightmost point
            // u = 1, and the topmost v = 0.
            v.u = 0.5f + Dot(d, right) / (2 * kRadius);
            v.v = 0.5f - Dot(d, up) / (2 * kRadius);
        }
        sign = {disc};
        Append(posts, BoxShape(arch - s + Vec3{0, 180, 0} - f * 12 + Vec3{-2, 0, -2}, arch + s + Vec3{0, 200, 0} + Vec3{2, 0, 2} - f * 2));
        picture = "goal-round.png";
    } else {
        // The board spans 0.8 of the pad's width, from 180 to 280 above it.
        Vec3 boardLow = arch - s * 0.8f + Vec3{0, 180, 0} - f * 14;
        sign = {Quad(boardLow, Vec3{0, 100, 0}, s * 1.6f)};
        OrientStrip(sign[0], f * -1);
        Append(posts, BoxShape(arch - s * 0.8f + Vec3{0, 180, 0} - f * 12 + Vec3{-2, 0, -2}, arch + s * 0.8f + Vec3{0, 280, 0} + Vec3{2, 0, 2} - f * 2));
        picture = "goal.png";
    }
    Piece("goalposts", Col(look.trim.x, look.trim.y, look.trim.z, 1, 0.5f), posts);
    Piece("goalsign", Tex(picture), sign);
    SafeSpot(arch - f * (length * 0.3f));
    cursor = b;
}

std::vector<WorldNode> Course::Leaves() const {
    // Buckets in the order they first appear, so the first pieces placed stay the first leaf.
    std::vector<WorldNode> leaves;
    std::map<std::tuple<bool, int, int>, std::size_t> bucketOf;
    for (const Placed& p : placed) {
        if (!p.merge) {
            WorldNode node;
            node.parts.push_back(MakePart(p.part.name, p.part.material, p.part.strips));
            leaves.push_back(node);
            continue;
        }
        Box box = PartBox(p.part);
        // A part goes by the centre of its box. std::floor keeps cells equal across zero: a centre
        // at -300 gives cell -1, where the cast alone would give 0 and join it to the cell beside
        // it.
        int cx = static_cast<int>(std::floor((box.min.x + box.max.x) * 0.5f / kCell));
        int cz = static_cast<int>(std::floor((box.min.z + box.max.z) * 0.5f / kCell));
        // Scenery is part of the key, so land never shares a leaf with the course above it.
        auto key = std::make_tuple(p.scenery, cx, cz);
        auto found = bucketOf.find(key);
        if (found == bucketOf.end()) {
            // Stores an index, not a pointer, because leaves may move its elements as it grows.
            found = bucketOf.emplace(key, leaves.size()).first;
            leaves.emplace_back();
        }
        WorldNode& leaf = leaves[found->second];
        bool merged = false;
        const std::string material = MaterialKey(p.part.material);
        for (WorldPart& part : leaf.parts)
            if (part.name == p.part.name && MaterialKey(part.material) == material) {
                part.strips.insert(part.strips.end(), p.part.strips.begin(), p.part.strips.end());
                merged = true;
                break;
            }
        if (!merged) leaf.parts.push_back(MakePart(p.part.name, p.part.material, p.part.strips));
    }
    return leaves;
}

// Works on copies of world and of the course, so the supports and land added here do not stay in
// the course itself.
WorldFile Course::Finish(bool withLocus) {
    WorldFile out = world;
    // The course itself, without what is only drawn: it decides the kill zone and the land.
    std::vector<Vec3> points;
    for (const Placed& p : placed)
        if (p.part.name.find("(NOCOLLIDE)") == std::string::npos)
            for (const Strip& s : p.part.strips)
                for (const MeshVertex& v : s) points.push_back(v.Position());
    for (const WorldMarker& m : out.markers) points.push_back(m.position);
    Box box = BoxOf(points);
    Course dressed = *this;
    // Measured before supports and land are added, so they cannot push the land lower. A lowest
    // point of -40 with the default depth of 1050 puts the land at -1090.
    const float landY = box.min.y - firstLook.landDepth;
    Dressing supports, land;
    // Each support follows the look its floor was built in, while the land takes the first look.
    for (const Footprint& f : footprints) DressSupport(f.look, f.top, f.thickness, landY, supports);
    dressed.Dress(supports);
    DressLand(firstLook, box, landY, land);
    for (const PartSpec& p : land) dressed.Add(p, true, true);
    out.root.children = dressed.Leaves();
    // The kill zone under everything: a ball that falls off is finished there.
    Vec3 lo{box.min.x - 2500, box.min.y - 900, box.min.z - 2500}, hi{box.max.x + 2500, box.min.y - 850, box.max.z + 2500};
    // For a lowest point of -40 the zone spans -940 to -890, above land at the default depth.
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
