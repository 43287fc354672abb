// ASCII scene exports (".ase"), imported with and without strip building.
#include "tests/fuzz/FuzzInput.h"
#include "world/mesh/AseImport.h"
#include "world/mesh/Mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Graphics& graphics = fuzz::SharedGraphics();
    fuzz::FreshHeadlessSystem();
    const std::string path = fuzz::InputFile(data, size, "input.ase");
    const std::string name = path.substr(0, path.size() - 4);
    Mesh mesh(&graphics);
    ImportAse(name.c_str(), &mesh, size % 2 == 1);
    return 0;
}
