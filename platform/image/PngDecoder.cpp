#include "platform/image/Image.h"

#include <png.h>

namespace platform {

ImageResult DecodePng(const uint8_t* data, size_t size, DecodedImage& out) {
    out = DecodedImage{};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return ImageResult::Corrupt;
    if (image.width == 0 || image.height == 0 || image.width > kMaxImageSide || image.height > kMaxImageSide) {
        png_image_free(&image);
        return image.width == 0 || image.height == 0 ? ImageResult::Corrupt : ImageResult::TooLarge;
    }
    // The alpha flag covers both an alpha channel and a tRNS transparency chunk.
    out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_BGRA;
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(size_t(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), int(image.width * 4), nullptr)) {
        png_image_free(&image);
        out = DecodedImage{};
        return ImageResult::Corrupt;
    }
    return ImageResult::Ok;
}

}  // namespace platform
