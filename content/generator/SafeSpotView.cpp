#include "content/generator/SafeSpotView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace content {

namespace {

// The race camera as the boards aim it: it looks at a point 150 below the ball, pulled toward
// the level's camera locus (taken at height 0), from 1100 away along (sin 135, 0.9, cos 135).
constexpr float kBallRadius = 26;
constexpr float kTargetDrop = 150;
constexpr float kCameraDistance = 1100;
constexpr float kFreeDistance = 50, kFarDistance = 700, kEaseSpan = 650;
const Vec3 kCameraDirection = Normalized({0.70710678f, 0.9f, -0.70710678f});
// Sight lines from the middle of the ball and from four points round it, this far out: the
// ball counts as hidden when most of them are blocked.
constexpr float kRim = 0.6f * kBallRadius;
constexpr int kSightLines = 5;

float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }

struct Triangle {
    Vec3 a, b, c;
};

// A piece that hides what stands behind it, with its triangles and their box.
struct Blocker {
    std::string name;
    std::vector<Triangle> triangles;
    Box box;
};

bool StartsWith(const std::string& name, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= name.size() || std::toupper(static_cast<unsigned char>(name[i])) != prefix[i]) return false;
    return true;
}

// Overlay, translucent and event parts are drawn after the balls, without depth or not at all,
// and a material with no alpha is not drawn: none of them hides a ball.
bool Hides(const WorldPart& part) {
    return !StartsWith(part.name, "O:") && !StartsWith(part.name, "T:") && !StartsWith(part.name, "E:") &&
           part.material.diffuse.a > 0;
}

Box BoxOfTriangles(const std::vector<Triangle>& triangles) {
    std::vector<Vec3> points;
    for (const Triangle& t : triangles) points.insert(points.end(), {t.a, t.b, t.c});
    return BoxOf(points);
}

void AddStrip(const Strip& strip, std::vector<Triangle>& out, Vec3 (*place)(Vec3, const WorldMarker*),
              const WorldMarker* marker) {
    for (const auto& t : StripTriangles(strip))
        out.push_back({place(t[0].Position(), marker), place(t[1].Position(), marker), place(t[2].Position(), marker)});
}

Vec3 AsIs(Vec3 p, const WorldMarker*) { return p; }

// Where a sign's point stands once the sign has risen: turned about y by 360 minus the marker's
// second angle, then moved to the marker.
Vec3 AtSign(Vec3 p, const WorldMarker* marker) {
    const float a = (360.0f - marker->rotation.y) * 3.14159265f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    return Vec3{p.x * c + p.z * s, p.y, -p.x * s + p.z * c} + marker->position;
}

void CollectParts(const WorldNode& node, const std::vector<MeshVertex>& raw, std::vector<Blocker>& out) {
    for (const WorldNode& child : node.children) CollectParts(child, raw, out);
    for (const WorldPart& part : node.parts) {
        if (!Hides(part)) continue;
        Blocker blocker{"the piece \"" + part.name + "\"", {}, {}};
        for (const Strip& strip : part.strips) AddStrip(strip, blocker.triangles, AsIs, nullptr);
        for (const WorldStripRef& ref : part.rawStrips) {
            const auto first = raw.begin() + ref.first;
            AddStrip(Strip(first, first + ref.triangles + 2), blocker.triangles, AsIs, nullptr);
        }
        if (blocker.triangles.empty()) continue;
        blocker.box = BoxOfTriangles(blocker.triangles);
        out.push_back(std::move(blocker));
    }
}

void CollectSigns(const WorldFile& level, const WorldFile& sign, std::vector<Blocker>& out) {
    for (const WorldMarker& marker : level.markers) {
        if (!StartsWith(marker.name, "SIGN")) continue;
        char where[96];
        std::snprintf(where, sizeof where, " at %.0f, %.0f, %.0f", marker.position.x, marker.position.y, marker.position.z);
        Blocker blocker{"the sign " + marker.name + where, {}, {}};
        std::vector<const WorldNode*> nodes{&sign.root};
        while (!nodes.empty()) {
            const WorldNode* node = nodes.back();
            nodes.pop_back();
            for (const WorldNode& child : node->children) nodes.push_back(&child);
            for (const WorldPart& part : node->parts)
                if (Hides(part))
                    for (const Strip& strip : part.strips) AddStrip(strip, blocker.triangles, AtSign, &marker);
        }
        blocker.box = BoxOfTriangles(blocker.triangles);
        out.push_back(std::move(blocker));
    }
}

// The nearest point of the locus line to p, across the ground (at height 0, as the camera
// takes it).
Vec3 NearestOnLocus(const std::vector<Vec3>& locus, Vec3 p) {
    Vec3 best{p.x, 0, p.z};
    float bestDistance = -1;
    for (std::size_t i = 0; i + 1 < locus.size(); ++i) {
        const Vec3 a{locus[i].x, 0, locus[i].z}, b{locus[i + 1].x, 0, locus[i + 1].z}, q{p.x, 0, p.z};
        const Vec3 ab = b - a;
        const float span = Dot(ab, ab);
        const float t = span > 0 ? std::clamp(Dot(q - a, ab) / span, 0.0f, 1.0f) : 0.0f;
        const Vec3 on = a + ab * t;
        const float d = Length(q - on);
        if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = on;
    }
    return best;
}

Vec3 CameraFor(Vec3 ball, const std::vector<Vec3>& locus) {
    Vec3 target = ball - Vec3{0, kTargetDrop, 0};
    if (locus.size() >= 2) {
        const Vec3 from = NearestOnLocus(locus, ball);
        Vec3 v = target - from;
        const float a = Length(v);
        if (a > kFreeDistance) {
            const float e = std::min(a, kFarDistance) - kFreeDistance;
            v = v * (((e + kFreeDistance) - std::sin(e / kEaseSpan * 3.14159265f / 2) * e / 2) / a);
        }
        target = from + v;
    }
    return target + kCameraDirection * kCameraDistance;
}

bool BoxesMeet(const Box& a, const Box& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
           b.min.z <= a.max.z;
}

// Whether the segment from p to q passes through the triangle (not at its ends).
bool Crosses(Vec3 p, Vec3 q, const Triangle& t) {
    const Vec3 d = q - p, e1 = t.b - t.a, e2 = t.c - t.a;
    const Vec3 h = Cross(d, e2);
    const float det = Dot(e1, h);
    if (std::fabs(det) < 1e-6f) return false;
    const Vec3 s = p - t.a;
    const float u = Dot(s, h) / det;
    if (u < 0 || u > 1) return false;
    const Vec3 k = Cross(s, e1);
    const float v = Dot(d, k) / det;
    if (v < 0 || u + v > 1) return false;
    const float along = Dot(e2, k) / det;
    return along > 1e-4f && along < 1;
}

// The first blocker the segment passes through, or none.
const Blocker* FirstBlocking(Vec3 p, Vec3 q, const std::vector<Blocker>& blockers) {
    const Box segment = BoxOf({p, q});
    for (const Blocker& b : blockers) {
        if (!BoxesMeet(segment, b.box)) continue;
        for (const Triangle& t : b.triangles)
            if (Crosses(p, q, t)) return &b;
    }
    return nullptr;
}

// Where a ball put back on the spot stands: a radius off the marker, away from its gravity.
Vec3 BallOn(const WorldMarker& spot) {
    if (spot.name.find("[X]") != std::string::npos) return spot.position + Vec3{kBallRadius, 0, 0};
    if (spot.name.find("[Z]") != std::string::npos) return spot.position - Vec3{0, 0, kBallRadius};
    return spot.position + Vec3{0, kBallRadius, 0};
}

}  // namespace

std::vector<std::string> HiddenSafeSpots(const WorldFile& level, const WorldFile& sign) {
    std::vector<Blocker> blockers;
    CollectParts(level.root, level.rawVertices, blockers);
    CollectSigns(level, sign, blockers);
    std::vector<Vec3> locus;
    for (const WorldPath& path : level.paths)
        if (path.name == "CAMERALOCUS") locus = path.points;

    std::vector<std::string> hidden;
    for (const WorldMarker& spot : level.markers) {
        if (!StartsWith(spot.name, "SAFESPOT") && !StartsWith(spot.name, "SAFEPOS")) continue;
        const Vec3 ball = BallOn(spot), camera = CameraFor(ball, locus);
        const Vec3 look = Normalized(camera - ball);
        const Vec3 right = Normalized(Cross({0, 1, 0}, look)), up = Cross(look, right);
        const Vec3 starts[kSightLines] = {ball, ball + right * kRim, ball - right * kRim, ball + up * kRim, ball - up * kRim};
        int blocked = 0;
        const Blocker* first = nullptr;
        for (const Vec3& start : starts)
            if (const Blocker* b = FirstBlocking(start, camera, blockers)) {
                ++blocked;
                if (!first) first = b;
            }
        if (blocked * 2 > kSightLines) {
            char where[96];
            std::snprintf(where, sizeof where, " at %.0f, %.0f, %.0f", spot.position.x, spot.position.y, spot.position.z);
            hidden.push_back(spot.name + where + " is hidden from the race camera by " + first->name);
        }
    }
    return hidden;
}

}  // namespace content
