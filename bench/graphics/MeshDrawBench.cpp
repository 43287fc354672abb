// What one draw of a small mesh costs the thread that gives it, on the OpenGL device of an
// offscreen window with the game's 3D states (a light, fog, depth and stencil): 200 draws of a
// 48-triangle ball, each under its own world matrix, as the game draws its effects and small
// objects. The scene (the draw calls, which the driver turns into triangles on this thread) and
// the present (the rasteriser finishing the frame) are timed apart.
//
//   BM_MeshDraws/materials:M  M = 1: one material for all draws; 2: two materials taken in turn,
//                             as parts of different looks alternate.

#include "bench/graphics/OffscreenGraphics.h"
#include "content/writers/ImageWriter.h"
#include "content/writers/MeshWriter.h"
#include "content/writers/Shapes.h"
#include "engine/core/Matrix.h"
#include "engine/graphics/Graphics.h"
#include "world/mesh/Model.h"
#include "world/view/Camera.h"
#include "world/view/Light.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using graphics_bench::OffscreenGraphics;

constexpr int kDraws = 200;
using Clock = std::chrono::steady_clock;

double Microseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::micro>(to - from).count();
}

struct MeshScene {
    OffscreenGraphics window;   // first in, last out
    Graphics* graphics = nullptr;
    std::unique_ptr<Model> balls[2];
    std::unique_ptr<Light> light;
    Camera camera;

    bool Build()
    {
        if (!window.Open(800, 600))
            return false;
        graphics = window.graphics.get();
        content::WritePng("ball.png", content::Image(64, 64, 0xff806040u), false);
        for (int i = 0; i < 2; ++i) {
            content::MeshFile file;
            content::MeshFilePart part;
            part.name = "ball";
            part.material = content::MakeMaterial(0.3f + 0.4f * float(i), 0.3f, 0.3f, "ball.png");
            part.strips = content::SphereShape({0, 0, 0}, {20, 20, 20}, 4, 6);
            file.parts.push_back(part);
            const std::string name = "ball" + std::to_string(i);
            if (!content::WriteMesh(name + ".mesh", file))
                return false;
            balls[i] = std::make_unique<Model>(graphics);
            if (!balls[i]->Load(name.c_str(), true))
                return false;
            balls[i]->BuildCachedBuffers();
        }
        camera.SetPosition(0, 900, -900);
        camera.SetTarget(0, 0, 0);
        graphics->SetCamera(&camera);
        light = std::make_unique<Light>(graphics);
        light->SetPosition(500, 1000, -300);
        light->SetTarget(0, 0, 0);
        graphics->lights[0] = light.get();
        light->Apply();
        graphics->fogEnabled = true;
        graphics->SetFog(1000.0f, 3000.0f);
        return true;
    }

    // One frame; the scene's and the present's microseconds are added to the totals.
    void Frame(int materials, double& scene, double& present)
    {
        platform::RenderDevice& device = *graphics->device;
        const Clock::time_point start = Clock::now();
        device.BeginScene();
        graphics->Clear(0.1f, 0.1f, 0.2f);
        graphics->Set3DMode();
        for (int i = 0; i < kDraws; ++i) {
            Matrix at;
            at.Translate(float(i % 20 - 10) * 60.0f, 0.0f, float(i / 20 - 5) * 60.0f);
            balls[materials == 2 ? i % 2 : 0]->DrawMeshAt(&at, nullptr);
        }
        device.EndScene();
        const Clock::time_point drawn = Clock::now();
        device.Present();
        scene += Microseconds(start, drawn);
        present += Microseconds(drawn, Clock::now());
    }
};

void BM_MeshDraws(benchmark::State& state)
{
    MeshScene scene;
    if (!scene.Build()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const int materials = int(state.range(0));
    double sceneUs = 0.0, presentUs = 0.0;
    for (int i = 0; i < 10; ++i)
        scene.Frame(materials, sceneUs, presentUs);
    sceneUs = presentUs = 0.0;
    long frames = 0;
    for (auto _ : state) {
        scene.Frame(materials, sceneUs, presentUs);
        ++frames;
    }
    state.counters["scene_us_per_draw"] = sceneUs / double(frames * kDraws);
    state.counters["present_us_per_frame"] = presentUs / double(frames);
}

} // namespace

BENCHMARK(BM_MeshDraws)->ArgName("materials")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
