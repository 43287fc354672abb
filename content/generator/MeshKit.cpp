#include "content/generator/MeshKit.h"

#include <cmath>

namespace content {

Material Col(float r, float g, float b, float a, float shine) {
    Material m = MakeMaterial(r, g, b, "", a);
    m.ambient = {r * 0.6f, g * 0.6f, b * 0.6f, 1};
    if (shine > 0) {
        m.specular = {shine, shine, shine, 1};
        m.power = 20;
    }
    return m;
}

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

}  // namespace content
