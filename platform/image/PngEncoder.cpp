#include "platform/image/PngEncoder.h"

#include <png.h>

#include <cstdio>
#include <unordered_map>

namespace platform {

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// How the pixels are stored: every layout decodes to the same pixels and the same alpha flag.
enum class Layout { Rgb, Gray, Palette };

constexpr size_t kPaletteSize = 256;

uint32_t PixelKey(const uint8_t* pixel, bool alpha)
{
    return uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16 |
           uint32_t(alpha ? pixel[3] : 0xff) << 24;
}

// A palette of at most 256 colours when the picture has no more (index by colour), else empty.
std::unordered_map<uint32_t, uint8_t> PaletteOf(int width, int height, const uint8_t* rgba, bool alpha)
{
    std::unordered_map<uint32_t, uint8_t> palette;
    const size_t pixels = size_t(width) * size_t(height);
    for (size_t i = 0; i < pixels; ++i) {
        const uint32_t key = PixelKey(rgba + i * 4, alpha);
        if (palette.count(key))
            continue;
        if (palette.size() == kPaletteSize)
            return {};
        palette.emplace(key, uint8_t(palette.size()));
    }
    return palette;
}

bool AllGray(int width, int height, const uint8_t* rgba)
{
    const size_t pixels = size_t(width) * size_t(height);
    for (size_t i = 0; i < pixels; ++i)
        if (rgba[i * 4] != rgba[i * 4 + 1] || rgba[i * 4] != rgba[i * 4 + 2])
            return false;
    return true;
}

// What a write uses; it lives outside the function that sets the jump, so a jump back leaves it
// whole.
struct PngWrite {
    int width, height;
    const uint8_t* rgba;
    bool alpha;
    Layout layout;
    const std::unordered_map<uint32_t, uint8_t>* palette;
    std::vector<uint8_t>* out;
};

bool WritePng(png_structp png, png_infop info, const PngWrite& write)
{
    std::vector<uint8_t> row(static_cast<size_t>(write.width) * 4);
    std::vector<png_color> colours(write.palette->size());
    std::vector<png_byte> alphas(write.palette->size());
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, write.out, AppendBytes, NoFlush);
    const bool alpha = write.alpha;
    const int colourType = write.layout == Layout::Palette ? PNG_COLOR_TYPE_PALETTE
                           : write.layout == Layout::Gray  ? (alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY)
                                                           : (alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB);
    png_set_IHDR(png, info, write.width, write.height, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (write.layout == Layout::Palette) {
        for (const auto& [key, index] : *write.palette) {
            colours[index] = {png_byte(key), png_byte(key >> 8), png_byte(key >> 16)};
            alphas[index] = png_byte(key >> 24);
        }
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
        // Every entry's alpha, opaque ones too: the transparency chunk is what makes a palette
        // picture one with alpha, as its RGBA form is.
        if (alpha)
            png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    }
    // zlib's fastest level: its longer runs of literals unpack a third faster than the default
    // level's matches, for files about a third larger (a 512 x 512 title picture: 26 KB, 6.1
    // rather than 8.8 million instructions to decode).
    png_set_compression_level(png, 1);
    // Rows stored as they are: the game's pictures are flat colours and sharp edges, which pack
    // as small that way, and a reader then has no filter to undo (a third to half of a load).
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < write.height; ++y) {
        const uint8_t* src = write.rgba + static_cast<size_t>(y) * write.width * 4;
        size_t n = 0;
        for (int x = 0; x < write.width; ++x) {
            const uint8_t* pixel = src + x * 4;
            switch (write.layout) {
                case Layout::Palette: row[n++] = write.palette->at(PixelKey(pixel, alpha)); break;
                case Layout::Gray:
                    row[n++] = pixel[0];
                    if (alpha)
                        row[n++] = pixel[3];
                    break;
                case Layout::Rgb:
                    for (int c = 0; c < (alpha ? 4 : 3); ++c)
                        row[n++] = pixel[c];
                    break;
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba, bool alpha, PngPacking packing)
{
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || !rgba)
        return out;
    const bool smallest = packing == PngPacking::Smallest;
    const std::unordered_map<uint32_t, uint8_t> palette =
        smallest ? PaletteOf(width, height, rgba, alpha) : std::unordered_map<uint32_t, uint8_t>();
    const Layout layout = !palette.empty()                            ? Layout::Palette
                          : smallest && AllGray(width, height, rgba) ? Layout::Gray
                                                                     : Layout::Rgb;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    const bool written = WritePng(png, info, {width, height, rgba, alpha, layout, &palette, &out});
    png_destroy_write_struct(&png, &info);
    if (!written)
        out.clear();
    return out;
}

bool SavePng(const std::string& path, int width, int height, const uint8_t* rgba, bool alpha)
{
    const std::vector<uint8_t> bytes = EncodePng(width, height, rgba, alpha);
    if (bytes.empty())
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace platform
