// WAV sound effects.
#include "tests/fuzz/SoundInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The whole input is taken as the bytes of one sound.
    fuzz::LoadAndPlaySound(data, size, "wav");
    return 0;
}
