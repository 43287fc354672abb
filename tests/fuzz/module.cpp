// The music module, loaded and started at an order position taken from the input.
#include <cstdint>
#include <cstring>

#include "platform/music/openmpt/OpenMptMusicLibrary.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::InputFile(data, size, "input.mo3");
    platform::OpenMptMusicLibrary library;
    library.Init(platform::kMusicDeviceNone, 44100);
    // The parity of the size picks the flag, so no input byte is spent on it.
    const platform::MusicHandle handle = library.LoadModule(path.c_str(), size % 2 == 0);
    if (handle) {
        uint16_t position = 0;
        // At most two bytes are copied, so a one-byte input leaves the other byte zero. The
        // remainder below keeps the order under 256: 300 becomes 44.
        std::memcpy(&position, data, std::min(size, sizeof position));
        library.Play(handle, position % 256, platform::kMusicPlayKeepFlags, true);
        library.SetChannelVolume(handle, 50);
        library.StopChannel(handle);
    }
    library.Free();
    return 0;
}
