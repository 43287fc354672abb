/*
 * Decodes a JPEG from memory with libjpeg, turning RGB rows into opaque 0xAARRGGBB pixels.
 * libjpeg's fatal error callback must not return, so OnError jumps back into DecodeJpeg, which
 * releases the decoder, empties the picture and returns the failure.
 */
#include "platform/image/Image.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace platform {

namespace {

struct ErrorManager {
    // Must stay first: libjpeg holds a pointer to this member, and OnError casts it back to the
    // whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void OnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void OnMessage(j_common_ptr) {}  // warnings stay quiet

}  // namespace

ImageResult DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out) {
    out.Clear();
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.output_message = OnMessage;
    // Locals changed after setjmp are volatile or live outside it (`out`, `row`), so a jump
    // back skips no destructor.
    volatile ImageResult failure = ImageResult::Corrupt;
    std::vector<uint8_t> row;
    // Gives 0 when called directly and 1 after a jump. It comes before the first call that can
    // fail, and the zeroed info lets the destroy call work even when creation failed.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        out = DecodedImage{};
        return failure;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Checked from the header, before memory for the pixels is taken.
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxImageSide ||
        info.image_height > kMaxImageSide) {
        failure = info.image_width == 0 || info.image_height == 0 ? ImageResult::Corrupt : ImageResult::TooLarge;
        jpeg_destroy_decompress(&info);
        return failure;
    }
    // Greyscale is widened to three bytes a pixel as well, which the row buffer counts on.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.width = info.output_width;
    out.height = info.output_height;
    out.pixels.resize(size_t(out.width) * out.height);
    row.resize(size_t(out.width) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        // Taken before the read, which moves output_scanline on.
        uint32_t y = info.output_scanline;
        jpeg_read_scanlines(&info, rows, 1);
        uint32_t* target = &out.pixels[size_t(y) * out.width];
        for (uint32_t x = 0; x < out.width; ++x)
            target[x] = 0xff000000u | uint32_t(row[x * 3]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3 + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return ImageResult::Ok;
}

}  // namespace platform
