// Mesh worlds (".meshworld"): markers, paths, lights, vertices and the mesh tree, then the
// lookups and drawing the boards do with them.
#include "platform/system/System.h"
#include "tests/fuzz/FuzzInput.h"
#include "world/level/MeshWorld.h"
#include "world/level/PathSpline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Graphics& graphics = fuzz::SharedGraphics();
    fuzz::FreshHeadlessSystem();
    const std::string path = fuzz::InputFile(data, size, "input.meshworld");
    const std::string name = path.substr(0, path.size() - std::string(".meshworld").size());
    try {
        MeshWorld world(&graphics, name.c_str());
        bool found = false;
        world.FindMarker("START", &found);
        for (const auto& spline : world.data->paths) {
            spline->PointAt(-1.0f);
            spline->PointAt(1.5f);
            spline->PointAt(1e9f);
        }
        graphics.frameCounter++;
        world.Draw(true, 1);
        world.DrawOverlays();
    } catch (const platform::ExitRequest&) {
        // a damaged world ends the program, as it should
    }
    return 0;
}
