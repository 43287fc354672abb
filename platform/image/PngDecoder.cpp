#include "platform/image/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace platform {

namespace {

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->at)
        png_error(png, "read past the end");
    std::memcpy(out, reader->data + reader->at, length);
    reader->at += length;
}

[[noreturn]] void Fail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void Ignore(png_structp, png_const_charp) {}

// What a read fills in; it lives outside the function that sets the jump, so a jump back
// leaves it whole.
struct PngRead {
    MemoryReader reader;
    DecodedImage* out;
    std::vector<png_bytep>* rows;
    bool tooLarge;
};

bool ReadPng(png_structp png, png_infop info, PngRead& read)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &read.reader, ReadFromMemory);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (width > kMaxImageSide || height > kMaxImageSide) {
        read.tooLarge = true;
        return false;
    }
    DecodedImage& out = *read.out;
    const int colourType = png_get_color_type(png, info);
    // The alpha flag covers both an alpha channel and a tRNS transparency chunk.
    out.hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    // A picture that names its gamma is brought to the screen's.
    double gamma = 0.0;
    if (png_get_gAMA(png, info, &gamma) && gamma > 0.0)
        png_set_gamma(png, PNG_DEFAULT_sRGB, gamma);
    png_set_bgr(png);
    if (!out.hasAlpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        return false;
    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * height);
    read.rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        (*read.rows)[y] = reinterpret_cast<png_bytep>(&out.pixels[size_t(y) * width]);
    png_read_image(png, read.rows->data());
    return true;
}

}  // namespace

// Every row straight into the picture as blue, green, red, alpha. Each chunk's CRC is checked,
// which covers the compressed pixels; the zlib stream's own Adler-32 sum over the unpacked bytes
// is not: it would catch nothing more, and takes a third of a picture's decoding time.
ImageResult DecodePng(const uint8_t* data, size_t size, DecodedImage& out)
{
    out.Clear();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return ImageResult::Corrupt;
    }
    std::vector<png_bytep> rows;
    PngRead read{{data, size, 0}, &out, &rows, false};
    const bool ok = ReadPng(png, info, read);
    png_destroy_read_struct(&png, &info, nullptr);
    if (ok)
        return ImageResult::Ok;
    out = DecodedImage{};
    return read.tooLarge ? ImageResult::TooLarge : ImageResult::Corrupt;
}

}  // namespace platform
