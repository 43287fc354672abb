// Vertex caches (".cached"), read for a small mesh whose vertices may or may not match.
#include "tests/fuzz/FuzzInput.h"
#include "world/mesh/MeshVertex.h"
#include "world/mesh/RenderMesh.h"
#include "world/mesh/VertexCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Graphics& graphics = fuzz::SharedGraphics();
    graphics.vertexCaching = true;
    fuzz::FreshHeadlessSystem();
    const std::string path = fuzz::InputFile(data, size, "input.cached");
    VertexCache cache;
    cache.Open(path.c_str(), &graphics, 64);
    // Each attribute gets a window of its own with six vertices, and z tells the two parts apart.
    for (int part = 0; part < 2; part++) {
        cache.currentAttribute = part;
        cache.StartWindow();
        for (int i = 0; i < 6; i++) {
            MeshVertex v{};
            // x repeats after three vertices while u keeps growing, so vertices 0 and 3 of a part
            // share a position but differ in u, 0 against 0.5.
            v.x = float(i % 3);
            v.z = float(part);
            v.u = float(i) / 6.0f;
            cache.AddVertex(v);
        }
    }
    std::unique_ptr<RenderMesh> mesh = cache.BuildMesh();
    cache.Close();
    return 0;
}
