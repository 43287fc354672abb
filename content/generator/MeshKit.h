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

}  // namespace content
