// Binary meshes (".mesh").
#include "tests/fuzz/FuzzInput.h"
#include "world/mesh/Mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Graphics& graphics = fuzz::SharedGraphics();
    fuzz::FreshHeadlessSystem();
    // LoadMesh takes a path, so the input bytes first go into a scratch file and are loaded from
    // there.
    const std::string path = fuzz::InputFile(data, size, "input.mesh");
    Mesh mesh(&graphics);
    mesh.LoadMesh(path.c_str());
    return 0;
}
