/*
 * Provides stateless vector, sweep and overlap calculations for collision code. Where a unit
 * normal or ray direction is needed the caller must supply it, as it is not normalized here. The
 * box test works in layers: bounds first, then each box face as two triangles, then triangle edges
 * against planes.
 */
#include "world/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float kSweptMargin = 0.01f;
constexpr float kInsideTolerance = -1e-6f;

MeshVertex VertexAt(const Vector& p)
{
    MeshVertex v;
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    return v;
}

MeshTriangle TriangleOf(const Vector& a, const Vector& b, const Vector& c)
{
    MeshTriangle t;
    t.vertices[0] = VertexAt(a);
    t.vertices[1] = VertexAt(b);
    t.vertices[2] = VertexAt(c);
    return t;
}

bool Between(float value, float a, float b) { return value >= std::min(a, b) && value <= std::max(a, b); }

} // namespace

Vector CrossProduct(const Vector& a, const Vector& b)
{
    return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Vector AbsComponents(const Vector& v) { return Vector(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

Vector UnitVector(Vector v)
{
    v.Normalize();
    return v;
}

void SweptBounds(const Vector& r, const Vector& s, const Vector& d, Vector& outMin, Vector& outMax)
{
    Vector end = s + d;
    outMin = Vector(std::min(s.x - r.x, end.x - r.x) - kSweptMargin, std::min(s.y - r.y, end.y - r.y) - kSweptMargin,
                    std::min(s.z - r.z, end.z - r.z) - kSweptMargin);
    outMax = Vector(std::max(s.x + r.x, end.x + r.x) + kSweptMargin, std::max(s.y + r.y, end.y + r.y) + kSweptMargin,
                    std::max(s.z + r.z, end.z + r.z) + kSweptMargin);
}

bool RayUnitSphere(const Vector& z, const Vector& o, const Vector& d, float& t)
{
    Vector v = z - o;
    float f = DotProduct(v, d);
    // q is 1 minus the squared distance from the centre to the line, which holds only for a unit
    // d. A centre 5 straight ahead gives t = 4; a sphere behind or around the origin gives a
    // negative t and still returns true.
    float q = 1.0f - (DotProduct(v, v) - f * f);
    if (q < 0.0f)
        return false;
    t = f - std::sqrt(q);
    return true;
}

bool PointInTriangle(const Vector& a, const Vector& b, const Vector& c, const Vector& p)
{
    // n turns over with the winding, so the cross products below point inward for either vertex
    // order. They lie in the triangle's plane, so any height of p above it is ignored.
    Vector n = CrossProduct(b - a, c - a);
    return DotProduct(CrossProduct(n, b - a), p - a) >= kInsideTolerance &&
           DotProduct(CrossProduct(n, c - b), p - b) >= kInsideTolerance &&
           DotProduct(CrossProduct(n, a - c), p - c) >= kInsideTolerance;
}

Vector ClosestPointOnSegment(const Vector& p, const Vector& a, const Vector& b)
{
    Vector u = UnitVector(b - a);
    float s = DotProduct(p - a, u);
    if (s < 0.0f)
        return a;
    if (s > (b - a).Length())
        return b;
    return a + u * s;
}

// The line has no ends, so the result may lie outside a to b. SweepSphere depends on this when the
// centre lies beyond the end of the motion.
Vector ClosestPointOnLine(const Vector& p, const Vector& a, const Vector& b)
{
    Vector u = UnitVector(b - a);
    return a + u * DotProduct(p - a, u);
}

Vector ProjectOntoPlane(const Vector& n, const Vector& p, const Vector& q)
{
    return p - n * (DotProduct(n, p) - DotProduct(n, q));
}

bool RayPlaneDistance(const Vector& d, const Vector& n, const Vector& q, const Vector& o, float& t)
{
    float along = DotProduct(d, n);
    if (along == 0.0f)
        return false;
    // n need not have unit length, as its length cancels out. t counts in lengths of d and is
    // negative for a plane behind o.
    t = (DotProduct(n, q) - DotProduct(n, o)) / along;
    return true;
}

float PlaneDistance(const Vector& n, const Vector& p, const Vector& q) { return DotProduct(n, p) - DotProduct(n, q); }

// Mirrors v about n, so v is meant to point away from the surface: n (0, 1, 0) and v (1, 1, 0)
// give (-1, 1, 0). An incoming velocity comes out as the negative of its bounce.
Vector Reflect(const Vector& n, const Vector& v) { return n * (2.0f * DotProduct(n, v)) - v; }

void TransformPoint(Vector& p, const float* m)
{
    float x = p.x, y = p.y, z = p.z;
    // The point is a row vector and the translation sits in m[12] to m[14]. The fourth column is
    // ignored, so there is no divide by w.
    p = Vector(x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
               x * m[2] + y * m[6] + z * m[10] + m[14]);
}

bool PointInTriangle2D(const MeshTriangle& triangle, float a, float b)
{
    auto side = [a, b](const MeshVertex& vi, const MeshVertex& vj) {
        return (vj.x - vi.x) * (b - vi.y) - (a - vi.x) * (vj.y - vi.y);
    };
    const MeshVertex* v = triangle.vertices;
    float s12 = side(v[1], v[2]);
    float s01 = side(v[0], v[1]);
    float s20 = side(v[2], v[0]);
    // Either winding passes, but a point exactly on an edge gives a zero and counts as outside.
    return (s12 > 0.0f && s01 > 0.0f && s20 > 0.0f) || (s12 < 0.0f && s01 < 0.0f && s20 < 0.0f);
}

unsigned OctagonalDistance(int x1, int y1, int x2, int y2)
{
    unsigned dx = unsigned(std::abs(x1 - x2));
    unsigned dy = unsigned(std::abs(y1 - y2));
    // Approximates the length without a square root, rounded down: offsets 3 and 4 give (984 +
    // 306) >> 8 = 5, while a single step along one axis gives 0.
    return (std::max(dx, dy) * 246u + std::min(dx, dy) * 102u) >> 8;
}

bool SegmentCrossesPlane(const Plane& plane, const Vector& a, const Vector& b)
{
    Vector hit;
    if (!PlaneIntersectLine(hit, plane, a, b))
        return false;
    return Between(hit.x, a.x, b.x) && Between(hit.y, a.y, b.y) && Between(hit.z, a.z, b.z);
}

bool TrianglesIntersect(const MeshTriangle& t1, const MeshTriangle& t2)
{
    Vector p1[3] = {t1.vertices[0].Position(), t1.vertices[1].Position(), t1.vertices[2].Position()};
    Vector p2[3] = {t2.vertices[0].Position(), t2.vertices[1].Position(), t2.vertices[2].Position()};
    Plane plane1 = PlaneFromPoints(p1[0], p1[1], p1[2]);
    Plane plane2 = PlaneFromPoints(p2[0], p2[1], p2[2]);
    for (int i = 0; i < 3; ++i)
        if (SegmentCrossesPlane(plane2, p1[i], p1[(i + 1) % 3]))
            return true;
    for (int i = 0; i < 3; ++i)
        if (SegmentCrossesPlane(plane1, p2[i], p2[(i + 1) % 3]))
            return true;
    return false;
}

bool QuadIntersectsTriangle(const Vector quad[4], const MeshTriangle& triangle)
{
    // The quad is split along the diagonal from corner 0 to corner 2, so the corners must follow
    // its outline in order.
    return TrianglesIntersect(triangle, TriangleOf(quad[0], quad[1], quad[2])) ||
           TrianglesIntersect(triangle, TriangleOf(quad[0], quad[2], quad[3]));
}

bool TriangleIntersectsBox(const MeshTriangle& triangle, const BoundingBox& box)
{
    // One unit is added on each side, so a triangle less than 1 away from the box can still count.
    BoundingBox grown = box;
    grown.minX -= 1.0f;
    grown.minY -= 1.0f;
    grown.minZ -= 1.0f;
    grown.maxX += 1.0f;
    grown.maxY += 1.0f;
    grown.maxZ += 1.0f;

    BoundingBox own;
    for (const MeshVertex& v : triangle.vertices)
        own.Include(v.x, v.y, v.z);
    if (own.minX >= grown.minX && own.maxX <= grown.maxX && own.minY >= grown.minY && own.maxY <= grown.maxY &&
        own.minZ >= grown.minZ && own.maxZ <= grown.maxZ)
        return true;
    if (own.maxX < grown.minX || own.minX > grown.maxX || own.maxY < grown.minY || own.minY > grown.maxY ||
        own.maxZ < grown.minZ || own.minZ > grown.maxZ)
        return false;

    float x0 = grown.minX, x1 = grown.maxX, y0 = grown.minY, y1 = grown.maxY, z0 = grown.minZ, z1 = grown.maxZ;
    const Vector faces[6][4] = {
        {{x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}}, // -x
        {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}, // +x
        {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}, // -y
        {{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}, // +y
        {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}}, // -z
        {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}, // +z
    };
    for (const auto& face : faces)
        if (QuadIntersectsTriangle(face, triangle))
            return true;
    return false;
}
