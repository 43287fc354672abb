#pragma once
// Strip builders for fixtures and generated content. Every triangle is wound so that
// (B - A) x (C - A) points to the side it is seen and collided from; normals point there too.

#include "content/writers/MeshTypes.h"

namespace content {

using Strips = std::vector<Strip>;

// A parallelogram of two triangles seen from the side a x b points to. The texture repeats
// every `tile` units (0: once over the face).
Strip Quad(Vec3 origin, Vec3 a, Vec3 b, float tile = 0);
// A convex polygon as one strip, seen from the side `normal` points to; planar texture mapping.
Strip Polygon(const std::vector<Vec3>& points, Vec3 normal, float tile = 0);
// A closed or open band between two rows of points; seen from outside of `inside` (its normals face away).
Strip Band(const std::vector<Vec3>& rowA, const std::vector<Vec3>& rowB, Vec3 inside, float tile = 0);

// Axis-aligned box with outward faces; skipBottom leaves out the underside.
Strips BoxShape(Vec3 min, Vec3 max, float tile = 0, bool skipBottom = false);
// Upright cylinder (or cone when the radii differ) with caps, centred on base in x and z.
Strips CylinderShape(Vec3 base, float bottomRadius, float topRadius, float height, int sides, float tile = 0);
Strips SphereShape(Vec3 centre, Vec3 radii, int rings, int segments);

// Reverses which side a band-like strip faces.
void FlipStrip(Strip& strip);
// Flips the strip when its first proper triangle faces against `direction`.
void OrientStrip(Strip& strip, Vec3 direction);

// Rotation (degrees, applied in the order X, Y, Z) then translation, as the game composes object transforms.
struct Placement {
    Vec3 rotation;
    Vec3 translation;
    Vec3 scale{1, 1, 1};
};
Strips Placed(const Strips& strips, const Placement& placement);
Vec3 PlacePoint(Vec3 point, const Placement& placement);

// Appends b to a.
void Append(Strips& a, const Strips& b);

}  // namespace content
