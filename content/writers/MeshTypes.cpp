/*
 * Small geometry helpers that build vertices and materials, measure bounds and unfold triangle
 * strips for the mesh code. They are plain functions that keep no state.
 */
#include "content/writers/MeshTypes.h"

#include <algorithm>
#include <cmath>

namespace content {

Vec3 Normalized(Vec3 v) {
    float length = std::sqrt(Dot(v, v));
    // A zero vector comes back unchanged, which avoids dividing by zero; (3, 0, 4) has length 5
    // and gives (0.6, 0, 0.8).
    if (length <= 0) return v;
    return v * (1.0f / length);
}

MeshVertex MakeVertex(Vec3 p, Vec3 n, float u, float v) {
    MeshVertex vertex;
    vertex.x = p.x;
    vertex.y = p.y;
    vertex.z = p.z;
    vertex.nx = n.x;
    vertex.ny = n.y;
    vertex.nz = n.z;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

Material MakeMaterial(float r, float g, float b, const std::string& texture, float alpha) {
    Material m;
    m.ambient = {r, g, b, 1};
    // Alpha goes to the diffuse colour only; ambient keeps 1.
    m.diffuse = {r, g, b, alpha};
    m.texture = texture;
    return m;
}

Box BoxOf(const std::vector<Vec3>& points) {
    if (points.empty()) return {};
    // Starting from the first point keeps the origin out of boxes that don't contain it.
    Box box{points[0], points[0]};
    for (const Vec3& p : points) {
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
    }
    return box;
}

std::vector<std::array<MeshVertex, 3>> StripTriangles(const Strip& strip) {
    std::vector<std::array<MeshVertex, 3>> triangles;
    // Adding to k, rather than subtracting from the unsigned size, yields no triangles for strips
    // under three vertices. Four vertices give (0, 1, 2) and (1, 3, 2).
    for (std::size_t k = 0; k + 2 < strip.size(); ++k) {
        if (k % 2 == 0)
            triangles.push_back({strip[k], strip[k + 1], strip[k + 2]});
        else
            triangles.push_back({strip[k], strip[k + 2], strip[k + 1]});
    }
    return triangles;
}

}  // namespace content
