// Pictures: PNG, JPEG and BMP by their signature.
#include <cstddef>
#include <cstdint>

#include "platform/image/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::DecodedImage image;
    platform::DecodeImage(data, size, image);
    return 0;
}
