#pragma once
// Small helpers for building models and worlds from named parts.

#include "content/writers/MeshWorldWriter.h"
#include "content/writers/MeshWriter.h"
#include "content/writers/Shapes.h"

namespace content {

struct PartSpec {
    std::string name;
    Material material;
    Strips strips;
};

Material Col(float r, float g, float b, float a = 1, float shine = 0);
Material Tex(const std::string& texture, float r = 1, float g = 1, float b = 1);

MeshFile ModelOf(const std::vector<PartSpec>& parts);
// An object world is one leaf root holding every part, so clones share one mesh.
WorldFile ObjectWorldOf(const std::vector<PartSpec>& parts, const std::vector<WorldMarker>& markers = {});

Strips Rot(const Strips& s, float rx, float ry, float rz, Vec3 t = {});
Strips Move(const Strips& s, Vec3 t);
Strips Scaled(const Strips& s, Vec3 scale, Vec3 t = {});
// The upper (first) or lower half of a sphere's rings.
Strips HalfSphere(Vec3 centre, float radius, bool upper, int rings = 8, int segments = 16);
// A flat ring in the x-z plane facing up.
Strips FlatDisc(Vec3 centre, float radius, int sides = 16);

// A box of any orientation: its centre and three perpendicular half-extent vectors. The texture
// repeats every `tile` units on each face (0: once).
Strips OrientedBox(Vec3 centre, Vec3 halfX, Vec3 halfY, Vec3 halfZ, float tile = 0, bool skipBottom = false);
// A round rod (or a cone when the radii differ) from a to b, with its two ends capped.
Strips Rod(Vec3 a, Vec3 b, float radiusA, float radiusB, int sides, float tile = 0);
// Part of a round tube from a to b: the arc from angle `from` to `to` (degrees, 0 along `side`,
// 90 along `up`) of radius r around the axis; facing out, or in toward the axis.
Strip TubeArc(Vec3 a, Vec3 b, Vec3 side, Vec3 up, float radius, float from, float to, int segments, bool facingIn,
              float tile = 0);
// Part of a thick pipe ring round the axis through c along dir: from `from` to `to` degrees (0
// along `side`, 90 along `up`), between two radii, halfLength either way; its outer and inner
// faces, and with `ends` its two end faces too.
Strips PipeRing(Vec3 c, Vec3 dir, Vec3 side, Vec3 up, float inner, float outer, float halfLength, float from, float to,
                int segments, bool ends);
// A ring of round pipe lying level round c: `radius` to the pipe's middle, `tube` its own radius.
Strips Torus(Vec3 c, float radius, float tube, int segments, int sides);
// A pointed spike: `base` points around the base, all joined to the tip (no base face).
Strips Spike(const std::vector<Vec3>& base, Vec3 tip, float tile = 0);
// The corners of a regular polygon in the x-z plane, turned by `turn` degrees.
std::vector<Vec3> Ring(Vec3 centre, float radius, int sides, float turn = 0);

}  // namespace content
