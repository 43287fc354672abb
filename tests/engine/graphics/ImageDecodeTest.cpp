/*
 * Encodes small pictures as PNG, BMP and JPEG in memory and decodes them again, checking size,
 * alpha flag and pixels. The encoders take bytes in the order red, green, blue, alpha, while
 * decoded pixels are 32-bit words with alpha on top, so expected values look rearranged. Further
 * tests break valid files to see which error comes back, and compare the compact PNG layouts with
 * the plain form by their decoded pixels, not by their bytes.
 */
#include "content/writers/ImageWriter.h"
#include "platform/image/Image.h"
#include "platform/image/PngEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using platform::DecodedImage;
using platform::ImageResult;

namespace {

// A 3 x 2 picture with a different colour in every pixel; alpha 0x80 in the last one.
content::Image Sample() {
    content::Image image(3, 2, 0xffffffffu);
    // Written as red, green, blue, alpha from the top byte down. The last one, 0x70809080,
    // therefore comes out of the decoder as 0x80708090.
    const uint32_t rgba[6] = {0xff0000ffu, 0x00ff00ffu, 0x0000ffffu, 0x102030ffu, 0x405060ffu, 0x70809080u};
    for (int i = 0; i < 6; ++i) {
        uint8_t* p = image.At(i % 3, i / 3);
        // Shifts store the channels in a fixed order in memory, whatever the byte order of the
        // machine.
        p[0] = uint8_t(rgba[i] >> 24);
        p[1] = uint8_t(rgba[i] >> 16);
        p[2] = uint8_t(rgba[i] >> 8);
        p[3] = uint8_t(rgba[i]);
    }
    return image;
}

ImageResult Decode(const content::Bytes& bytes, DecodedImage& out) {
    return platform::DecodeImage(bytes.data(), bytes.size(), out);
}

}  // namespace

TEST(ImageDecodeTest, PngKeepsItsPixelsAndTellsWhetherItHasAlpha) {
    DecodedImage out;
    ASSERT_EQ(Decode(content::EncodePng(Sample(), true), out), ImageResult::Ok);
    EXPECT_TRUE(out.hasAlpha);
    ASSERT_EQ(out.width, 3u);
    ASSERT_EQ(out.height, 2u);
    EXPECT_EQ(out.pixels[0], 0xffff0000u);
    EXPECT_EQ(out.pixels[2], 0xff0000ffu);
    // Index 5 is the last pixel, x 2 in row 1, as pixels run row by row: 1 * 3 + 2.
    EXPECT_EQ(out.pixels[5], 0x80708090u);

    ASSERT_EQ(Decode(content::EncodePng(Sample(), false), out), ImageResult::Ok);
    EXPECT_FALSE(out.hasAlpha);
    // Encoded without alpha, the 0x80 is lost and the pixel reads as fully opaque.
    EXPECT_EQ(out.pixels[5], 0xff708090u);
}

TEST(ImageDecodeTest, BmpRowsComeOutTopFirst) {
    DecodedImage out;
    ASSERT_EQ(Decode(content::EncodeBmp(Sample()), out), ImageResult::Ok);
    EXPECT_FALSE(out.hasAlpha);
    ASSERT_EQ(out.width, 3u);
    EXPECT_EQ(out.pixels[0], 0xffff0000u);
    // Index 3 is the first pixel of the second row. BMP files normally store the bottom row first,
    // so without the flip this colour would turn up at index 0.
    EXPECT_EQ(out.pixels[3], 0xff102030u);
    EXPECT_EQ(out.pixels[5], 0xff708090u);
}

TEST(ImageDecodeTest, JpegDecodesToOpaquePixels) {
    content::Image grey(16, 16, 0x808080ffu);
    DecodedImage out;
    ASSERT_EQ(Decode(content::EncodeJpeg(grey, 95), out), ImageResult::Ok);
    EXPECT_FALSE(out.hasAlpha);
    EXPECT_EQ(out.width, 16u);
    // JPEG is lossy, so the grey may be off by a little. Index 17 is x 1, y 1 in a picture 16
    // wide, and the low byte is blue.
    EXPECT_NEAR(int(out.pixels[17] & 0xff), 0x80, 3);
    EXPECT_EQ(out.pixels[17] >> 24, 0xffu);
}

TEST(ImageDecodeTest, DamagedFilesFailCleanly) {
    DecodedImage out;
    const content::Bytes bmp = content::EncodeBmp(Sample());
    struct Case {
        const char* label;
        content::Bytes bytes;
        ImageResult result;
    };
    std::vector<Case> cases;
    // Cut at the end, so the header is intact and only the pixel data runs short.
    cases.push_back({"bmp cut short", content::Bytes(bmp.begin(), bmp.end() - 4), ImageResult::Corrupt});
    content::Bytes farOffset = bmp;
    farOffset[10] = 0xff;  // pixel data offset beyond the file
    farOffset[11] = 0xff;
    cases.push_back({"bmp pixel offset outside", farOffset, ImageResult::Corrupt});
    content::Bytes huge = bmp;
    // The width is a little-endian field at byte 18, so 0x10 in its third byte adds 0x100000,
    // giving 1048579. The size limit has to be reported ahead of the missing data, hence TooLarge
    // and not Corrupt.
    huge[18 + 2] = 0x10;  // width 3 + 0x100000
    cases.push_back({"bmp too wide", huge, ImageResult::TooLarge});
    content::Bytes compressed = bmp;
    compressed[30] = 1;  // run-length compression
    cases.push_back({"bmp compressed", compressed, ImageResult::Unsupported});
    // 8 bits a pixel, a palette of one colour, a pixel that names colour 5.
    const uint8_t palette[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 58, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                               1, 0, 8, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                               10, 20, 30, 0, 5, 0, 0, 0};
    cases.push_back({"bmp palette index outside", content::Bytes(std::begin(palette), std::end(palette)),
                     ImageResult::Corrupt});
    content::Bytes png = content::EncodePng(Sample(), true);
    cases.push_back({"png cut short", content::Bytes(png.begin(), png.begin() + long(png.size() / 2)), ImageResult::Corrupt});
    content::Bytes jpeg = content::EncodeJpeg(content::Image(8, 8, 0xffffffffu));
    cases.push_back({"jpeg cut short", content::Bytes(jpeg.begin(), jpeg.begin() + 20), ImageResult::Corrupt});
    // An unknown signature counts as unsupported; Corrupt is kept for files whose format was
    // recognised.
    cases.push_back({"not a picture", content::Bytes{'G', 'I', 'F', '8'}, ImageResult::Unsupported});
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(c.bytes, out), c.result) << c.label;
        // A caller must not find half a picture after an error.
        EXPECT_TRUE(out.pixels.empty()) << c.label;
    }

    // The same palette picture with a valid index decodes.
    content::Bytes valid(std::begin(palette), std::end(palette));
    // Byte 58 is the pixel itself, after 14 + 40 bytes of headers and one palette entry of 4.
    // Index 0 names the entry 10, 20, 30, stored blue first, so the result is red 0x1e, green
    // 0x14, blue 0x0a.
    valid[58] = 0;
    ASSERT_EQ(Decode(valid, out), ImageResult::Ok);
    EXPECT_EQ(out.pixels[0], 0xff1e140au);
}

// The game's pictures are written in their smallest layout (a palette, or grey); each must read
// back as the same pixels with the same alpha flag as the RGB(A) form it replaces.
TEST(ImageDecodeTest, SmallestPngLayoutReadsBackAsTheRgbaForm) {
    struct Case {
        const char* what;
        // Gives the colour at a position as 0xRRGGBBAA. The lambdas below capture nothing, so they
        // convert to this plain function pointer.
        uint32_t (*pixel)(int x, int y);
    };
    // The cases lie on both sides of the 256 entries a palette can hold. The first has five
    // colours with alpha 0 to 240 in steps of 60, the second all 256 alphas on white. The last two
    // give each of the 64 * 40 = 2560 pixels its own value, so no palette can hold them.
    const Case cases[] = {
        {"a few colours with alpha", [](int x, int y) { return 0x10203000u | uint32_t((x * 7 + y) % 5 * 60); }},
        {"white with every alpha (a font page)", [](int x, int y) { return 0xffffff00u | uint32_t((x + y * 16) & 0xff); }},
        {"opaque greys", [](int x, int y) { return uint32_t((x * 3 + y) & 0xff) * 0x01010100u | 0xffu; }},
        {"grey with alpha, more than 256 kinds", [](int x, int y) { return uint32_t(x & 0xff) * 0x01010100u | uint32_t(y * 13 & 0xff); }},
        {"more than 256 colours", [](int x, int y) { return uint32_t(x) << 24 | uint32_t(y) << 16 | 0x4000ffu; }},
    };
    for (const Case& c : cases) {
        content::Image image(64, 40);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const uint32_t rgba = c.pixel(x, y);
                uint8_t* p = image.At(x, y);
                for (int i = 0; i < 4; ++i) p[i] = uint8_t(rgba >> (24 - 8 * i));
            }
        // Without alpha, colours that differed only in alpha become equal, so the smallest layout
        // may be another one and is tested again.
        for (const bool alpha : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (alpha ? ", with alpha" : ", opaque"));
            const std::vector<uint8_t> plain = platform::EncodePng(image.width, image.height, image.rgba.data(), alpha);
            const content::Bytes smallest = content::EncodePng(image, alpha);
            DecodedImage expected, packed;
            ASSERT_EQ(platform::DecodeImage(plain.data(), plain.size(), expected), ImageResult::Ok);
            ASSERT_EQ(Decode(smallest, packed), ImageResult::Ok);
            EXPECT_EQ(packed.hasAlpha, expected.hasAlpha);
            EXPECT_EQ(packed.width, expected.width);
            // The form with four iterators also compares the lengths, so with equal widths a
            // missing row would be caught.
            EXPECT_TRUE(std::equal(packed.pixels.begin(), packed.pixels.end(), expected.pixels.begin(),
                                   expected.pixels.end()));
        }
    }
}
