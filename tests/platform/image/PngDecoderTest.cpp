// PNG files of the kinds the game's own writer never makes (palettes, grey, 16 bits, interlaced
// rows, a stated gamma) come out as the same 32-bit pixels as an RGBA file would.

#include "platform/image/Image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <vector>

namespace {

using platform::DecodedImage;
using platform::ImageResult;

// What Write needs to make one file; the defaults give plain 8-bit RGB. The rows hold raw samples
// as the colour type and bit depth lay them out, and their number is the height. An empty palette
// or transparency leaves its chunk out.
struct PngFile {
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    double gamma = 0.0;                 // 0: no gAMA chunk
    std::vector<png_color> palette;
    std::vector<png_byte> transparency; // palette alphas
    std::vector<std::vector<png_byte>> rows;
};

// libpng calls this with one piece of output after another; the pointer given to png_set_write_fn
// comes back through png_get_io_ptr.
void Append(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Encodes the file in memory with libpng itself, so the decoder is tested on real PNG data. The
// header fields and optional chunks have to be set before png_write_info writes them out.
std::vector<uint8_t> Write(const PngFile& file, int width)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point. The empty result then makes the
    // test's check on the decoder fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(file.rows.size()), file.bitDepth, file.colourType,
                 file.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!file.palette.empty())
        png_set_PLTE(png, info, file.palette.data(), int(file.palette.size()));
    if (!file.transparency.empty())
        png_set_tRNS(png, info, file.transparency.data(), int(file.transparency.size()), nullptr);
    if (file.gamma > 0.0)
        png_set_gAMA(png, info, file.gamma);
    png_write_info(png, info);
    // libpng takes an array of non-const row pointers, though it just reads the rows here.
    // png_write_image also makes the Adam7 passes itself, so interlaced files need no loop.
    std::vector<png_bytep> rows;
    for (const auto& row : file.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The pixels are the expected result, row after row from the top.
struct Case {
    const char* label;
    PngFile file;
    int width;
    bool hasAlpha;
    std::vector<uint32_t> pixels;   // 0xAARRGGBB
};

}  // namespace

TEST(PngDecoderTest, EveryKindOfFileGivesTheSamePixels)
{
    std::vector<Case> cases;
    {
        // Index 0 is red with alpha 255, index 1 green with alpha 64, which is 0x40. The green
        // stays at 0xff: colours are not multiplied by alpha.
        Case c{"palette with a transparent entry", {}, 2, true, {0xffff0000u, 0x4000ff00u}};
        c.file.colourType = PNG_COLOR_TYPE_PALETTE;
        c.file.palette = {{255, 0, 0}, {0, 255, 0}};
        c.file.transparency = {255, 64};
        c.file.rows = {{0, 1}};
        cases.push_back(c);
    }
    {
        // PNG stores 16-bit samples high byte first, so the two greys are 0x0000 and 0x8000, and
        // the second becomes 0x80. Without alpha in the file the pixels come out opaque.
        Case c{"16-bit grey", {}, 2, false, {0xff000000u, 0xff808080u}};
        c.file.colourType = PNG_COLOR_TYPE_GRAY;
        c.file.bitDepth = 16;
        c.file.rows = {{0, 0, 0x80, 0x00}};
        cases.push_back(c);
    }
    {
        // A pixel is stored as grey, then alpha; the grey goes into all three colours.
        Case c{"grey with alpha", {}, 1, true, {0x7f202020u}};
        c.file.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
        c.file.rows = {{0x20, 0x7f}};
        cases.push_back(c);
    }
    {
        // Adam7 spreads a 3 x 3 picture over several passes.
        Case c{"interlaced", {}, 3, false, {}};
        c.file.interlaced = true;
        for (int y = 0; y < 3; ++y) {
            std::vector<png_byte> row;
            for (int x = 0; x < 3; ++x) {
                // The values run from 0 to 8, so no two pixels match and one put in the wrong
                // place shows. At x = 2, y = 1 the value is 5 and the pixel (5, 105, 205); the
                // largest, 208, still fits a byte.
                const png_byte v = png_byte(y * 3 + x);
                row.insert(row.end(), {v, png_byte(v + 100), png_byte(v + 200)});
                c.pixels.push_back(0xff000000u | uint32_t(v) << 16 | uint32_t(v + 100) << 8 | uint32_t(v + 200));
            }
            c.file.rows.push_back(row);
        }
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<uint8_t> bytes = Write(c.file, c.width);
        DecodedImage out;
        ASSERT_EQ(platform::DecodePng(bytes.data(), bytes.size(), out), ImageResult::Ok);
        EXPECT_EQ(out.hasAlpha, c.hasAlpha);
        EXPECT_EQ(out.width, uint32_t(c.width));
        EXPECT_EQ(std::vector<uint32_t>(out.pixels.begin(), out.pixels.end()), c.pixels);
    }
}

TEST(PngDecoderTest, AStatedGammaIsBroughtToTheScreens)
{
    // A linear file: its middle grey is lighter on a screen of gamma 2.2.
    PngFile file;
    // Any value above 0 makes Write add the gAMA chunk.
    file.gamma = 1.0;
    file.rows = {{0x80, 0x80, 0x80}};
    const std::vector<uint8_t> bytes = Write(file, 1);
    DecodedImage out;
    ASSERT_EQ(platform::DecodePng(bytes.data(), bytes.size(), out), ImageResult::Ok);
    // 128 / 255 is about 0.502; raised to 1 / 2.2 it is about 0.731, which gives 186. The margin
    // of 2 leaves room for the decoder's rounding.
    const int want = int(std::lround(255.0 * std::pow(128.0 / 255.0, 1.0 / 2.2)));
    EXPECT_NEAR(int(out.pixels[0] & 0xff), want, 2);
}

TEST(PngDecoderTest, ADamagedChunkIsRefused)
{
    PngFile file;
    file.rows = {{1, 2, 3}};
    // IEND takes 12 bytes (length, type and CRC, with no data) and the CRC of IDAT another 4, so
    // 12 + 5 from the end is the last data byte. Flipping one bit there makes that CRC wrong.
    std::vector<uint8_t> bytes = Write(file, 1);
    // The last byte of the compressed pixels, inside the IDAT chunk before its CRC and IEND.
    bytes[bytes.size() - 12 - 5] ^= 0x01;
    DecodedImage out;
    EXPECT_EQ(platform::DecodePng(bytes.data(), bytes.size(), out), ImageResult::Corrupt);
    // A refused file must not hand out the pixels decoded before the damage was found.
    EXPECT_TRUE(out.pixels.empty());
}
