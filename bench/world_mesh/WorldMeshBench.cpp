/*
 * Measures loading a generated level, drawing a frame of it and fitting a path on the CPU side,
 * with a recording device standing where a real one would draw. The first benchmark that needs the
 * level builds the shared fixture, which writes the level to a scratch folder and keeps one
 * Graphics for the world benchmarks that follow. Those loops empty the backend's list of recorded
 * calls in each iteration, so that it does not grow with the iteration count. Path fitting needs
 * none of this.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "content/writers/MeshWorldWriter.h"
#include "content/writers/Shapes.h"
#include "engine/graphics/Graphics.h"
#include "platform/render/recording/RecordingRenderSystem.h"
#include "tests/support/TestPlatform.h"
#include "world/level/MeshWorld.h"
#include "world/level/PathSpline.h"
#include "world/mesh/RenderMesh.h"
#include "world/view/Camera.h"

namespace {

// A level of 50,000 triangles: 8 groups of 5 parts, each part 5 strips of 250 triangles over a
// gently waved grid (so that no two vertices of a part are alike).
std::string WriteLevel(const std::filesystem::path& dir)
{
    content::WorldFile file;
    const int groups = 8, partsPerGroup = 5, stripsPerPart = 5, quadsPerStrip = 125;
    // Runs on through all parts and groups, so the 200 strips lie side by side, with z from -2000
    // to 2000, instead of on top of one another.
    int row = 0;
    for (int g = 0; g < groups; g++) {
        content::WorldNode node;
        for (int p = 0; p < partsPerGroup; p++) {
            std::vector<content::Strip> strips;
            for (int s = 0; s < stripsPerPart; s++, row++) {
                content::Strip strip;
                // 125 quads need 126 pairs of vertices; the 252 vertices of a strip make 250
                // triangles.
                for (int q = 0; q <= quadsPerStrip; q++) {
                    for (int side = 0; side < 2; side++) {
                        float x = float(q) * 20.0f - 1250.0f, z = float(row + side) * 20.0f - 2000.0f;
                        float y = 10.0f * float((q * 7 + row * 3) % 5);
                        strip.push_back(content::MakeVertex({x, y, z}, {0, 1, 0}, x / 100.0f, z / 100.0f));
                    }
                }
                strips.push_back(strip);
            }
            node.parts.push_back(content::MakePart("Ground " + std::to_string(p), content::MakeMaterial(0.5f, 0.6f, 0.4f), strips));
        }
        file.root.children.push_back(node);
    }
    // Replaces the name "Ground 0" in the first two groups, so it has to follow the loop that
    // fills them.
    file.root.children[0].parts[0].name = "T:Water";
    file.root.children[1].parts[0].name = "O:Cloud";
    const std::string name = (dir / "level").string();
    content::WriteMeshWorld(name + ".meshworld", file);
    // The path goes back without its extension: the benchmarks pass it to MeshWorld as it is and
    // add ".cached" themselves.
    return name;
}

struct Fixture {
    Fixture()
    {
        testPlatform.Install({.interceptExit = false, .recordingDevice = true});
        backend = testPlatform.backend;
        // The process id keeps two runs at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("tw-bench-world-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        name = WriteLevel(dir);
        graphics = std::make_unique<Graphics>(nullptr);
        graphics->Initialize(nullptr, 800, 600, false);
        graphics->vertexCaching = true;
    }
    ~Fixture()
    {
        // Graphics goes before the folder is removed, and while the test platform it was set up on
        // still exists.
        graphics.reset();
        std::filesystem::remove_all(dir);
    }
    tw_test::TestPlatform testPlatform;
    std::shared_ptr<platform::RecordingBackend> backend;
    std::filesystem::path dir;
    std::string name;
    std::unique_ptr<Graphics> graphics;
};

// Built on the first call and kept until the program exits, so the library's repeated calls of a
// benchmark function do not write the level again.
Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_LoadWorldFirst(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        // Without the cached file each iteration loads as if for the first time. The removal is
        // inside the timed loop, as is the world's destruction.
        std::filesystem::remove(f.name + ".cached");
        MeshWorld world(f.graphics.get(), f.name.c_str());
        benchmark::DoNotOptimize(world.data->renderMesh.get());
        f.backend->calls.clear();
    }
    // Written by hand: it must follow the counts in WriteLevel (8 x 5 x 5 x 250).
    state.counters["triangles"] = 50000;
}
BENCHMARK(BM_LoadWorldFirst)->Unit(benchmark::kMillisecond);

void BM_LoadWorldCached(benchmark::State& state)
{
    Fixture& f = Shared();
    { MeshWorld warm(f.graphics.get(), f.name.c_str()); }
    // The load above is not timed, and nothing here removes the cached file between iterations.
    for (auto _ : state) {
        MeshWorld world(f.graphics.get(), f.name.c_str());
        benchmark::DoNotOptimize(world.data->renderMesh.get());
        f.backend->calls.clear();
    }
}
BENCHMARK(BM_LoadWorldCached)->Unit(benchmark::kMillisecond);

// One frame's submission: the world, its overlays and four balls' shadows.
void BM_DrawFrame(benchmark::State& state)
{
    Fixture& f = Shared();
    MeshWorld world(f.graphics.get(), f.name.c_str());
    Camera camera;
    camera.SetTarget(0, 0, 0);
    camera.SetPosition(0, 600, -1500);
    f.graphics->SetCamera(&camera);
    for (auto _ : state) {
        // Moves the frame number on by hand, as no frame is begun or presented here.
        f.graphics->frameCounter++;
        world.Draw(true, 1);
        for (int ball = 0; ball < 4; ball++)
            world.DrawShadow(Vector(float(ball) * 100.0f - 150.0f, 80.0f, 0.0f), 30, nullptr, 1.0f, true);
        world.DrawOverlays();
        f.backend->calls.clear();
    }
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMicrosecond);

// Fitting one path of n points (both coordinates), as a world's reader does.
void BM_FitPath(benchmark::State& state)
{
    const int points = int(state.range(0));
    for (auto _ : state) {
        // A new path in each iteration, so the time covers adding the points as well as the fit.
        PathSpline path;
        for (int i = 0; i < points; i++)
            path.AddPoint(float(i % 97) * 10.0f, float(i) * 5.0f);
        path.Fit();
        benchmark::DoNotOptimize(path.xCoefficients.data());
    }
    state.counters["points"] = points;
}
BENCHMARK(BM_FitPath)->Arg(50)->Arg(500)->Arg(2500)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
