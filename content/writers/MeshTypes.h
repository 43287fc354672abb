#pragma once
// In-memory records of the mesh formats: what a fixture or the generator fills in before writing.

#include <array>
#include <string>
#include <vector>

namespace content {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 Normalized(Vec3 v);

// The 32-byte vertex of meshes, worlds and caches.
struct MeshVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 1, nz = 0;
    float u = 0, v = 0;
    Vec3 Position() const { return {x, y, z}; }
};

MeshVertex MakeVertex(Vec3 position, Vec3 normal, float u, float v);

// A triangle strip: n + 2 vertices for n triangles; odd triangles reverse the winding.
using Strip = std::vector<MeshVertex>;

struct Color4 {
    float r = 1, g = 1, b = 1, a = 1;
};

struct Material {
    Color4 ambient{1, 1, 1, 1};
    Color4 diffuse{1, 1, 1, 1};
    Color4 specular{0, 0, 0, 1};
    Color4 emissive{0, 0, 0, 1};
    float power = 0;
    int stencil = 0;
    std::string texture;  // empty: untextured
};

// A plain material of one colour, optionally textured.
Material MakeMaterial(float r, float g, float b, const std::string& texture = "", float alpha = 1);

struct Box {
    Vec3 min, max;
};

// Box around every vertex; an empty set gives a zero box.
Box BoxOf(const std::vector<Vec3>& points);

// The triangles of a strip in drawing order.
std::vector<std::array<MeshVertex, 3>> StripTriangles(const Strip& strip);

}  // namespace content
