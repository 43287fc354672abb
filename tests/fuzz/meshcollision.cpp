// Collision meshes (".meshcollision").
#include "platform/files/ByteReader.h"
#include "tests/fuzz/FuzzInput.h"
#include "world/level/MeshCollision.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Graphics& graphics = fuzz::SharedGraphics();
    fuzz::FreshHeadlessSystem();
    MeshCollision collision(&graphics);
    // The reader works straight on the input bytes in memory, so unlike the mesh loader this needs
    // no scratch file.
    platform::ByteReader in(data, size);
    collision.Read(in);
    return 0;
}
