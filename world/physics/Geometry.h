#pragma once

#include "engine/core/MatrixMath.h"
#include "engine/core/Vector.h"
#include "world/mesh/BoundingBox.h"
#include "world/mesh/MeshTriangle.h"

// Small tests on points, planes, triangles and boxes shared by the physics, the shadow code,
// face extraction and a few level objects. All single precision, evaluated in written order.

inline float DotProduct(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector CrossProduct(const Vector& a, const Vector& b);
Vector AbsComponents(const Vector& v);
Vector UnitVector(Vector v);
// Component-wise product and quotient (scaling into and out of the unit-sphere space).
inline Vector MultiplyComponents(const Vector& a, const Vector& b) { return Vector(a.x * b.x, a.y * b.y, a.z * b.z); }
inline Vector DivideComponents(const Vector& a, const Vector& b) { return Vector(a.x / b.x, a.y / b.y, a.z / b.z); }

// The box a sphere of radii r covers moving from s by d, grown by 0.01 on every side.
void SweptBounds(const Vector& r, const Vector& s, const Vector& d, Vector& outMin, Vector& outMax);
// The nearer crossing of the ray (origin o, unit direction d) with the unit sphere around z;
// negative when o is inside or the sphere lies behind.
bool RayUnitSphere(const Vector& z, const Vector& o, const Vector& d, float& t);
// Inside the prism over the triangle; the -1e-6 tolerance is on the unnormalised products.
bool PointInTriangle(const Vector& a, const Vector& b, const Vector& c, const Vector& p);
Vector ClosestPointOnSegment(const Vector& p, const Vector& a, const Vector& b);
Vector ClosestPointOnLine(const Vector& p, const Vector& a, const Vector& b);
Vector ProjectOntoPlane(const Vector& n, const Vector& p, const Vector& q);
// False only for a direction exactly parallel to the plane.
bool RayPlaneDistance(const Vector& d, const Vector& n, const Vector& q, const Vector& o, float& t);
float PlaneDistance(const Vector& n, const Vector& p, const Vector& q);
// 2 (n . v) n - v: the negative of the usual mirror image.
Vector Reflect(const Vector& n, const Vector& v);

// Row vector times m with translation, no division by w.
void TransformPoint(Vector& p, const float* m);
// On x and y only; a point on an edge is outside.
bool PointInTriangle2D(const MeshTriangle& triangle, float a, float b);
unsigned OctagonalDistance(int x1, int y1, int x2, int y2);

// The line ab meets the plane inside the segment's axis-aligned box.
bool SegmentCrossesPlane(const Plane& plane, const Vector& a, const Vector& b);
bool TrianglesIntersect(const MeshTriangle& t1, const MeshTriangle& t2);
// quad: four corners in order around it, split along the diagonal 0-2.
bool QuadIntersectsTriangle(const Vector quad[4], const MeshTriangle& triangle);
bool TriangleIntersectsBox(const MeshTriangle& triangle, const BoundingBox& box);
