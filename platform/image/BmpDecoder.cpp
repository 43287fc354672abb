/*
 * Decodes an uncompressed Windows bitmap into opaque 0xAARRGGBB pixels, top row first. One reader
 * walks the headers and any colour masks, a second one fetches the palette. The pixel rows are
 * then indexed directly, which relies on the row size and pixel offset having been checked against
 * the file before the loop. hasAlpha stays false, as a fourth byte in a pixel is not taken for
 * alpha.
 */
#include "platform/image/Image.h"

#include "platform/files/ByteReader.h"

namespace platform {

namespace {

constexpr uint32_t kRgb = 0;        // uncompressed
constexpr uint32_t kBitFields = 3;  // uncompressed with colour masks

// Shift and width of a colour mask, to scale its value to 8 bits.
struct MaskChannel {
    // shift is the place of the lowest set bit and bits the length of the run of ones from there:
    // 0x03e0 gives shift 5 and bits 5.
    uint32_t mask = 0, shift = 0, bits = 0;
    explicit MaskChannel(uint32_t m) : mask(m) {
        // Without a set bit the search below would never end; such a channel keeps bits at 0 and
        // Extract gives 0 for it.
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        while (bits < 32 - shift && ((m >> (shift + bits)) & 1)) ++bits;
    }
    uint32_t Extract(uint32_t value) const {
        if (!mask || !bits) return 0;
        uint32_t v = (value & mask) >> shift;
        // Wide channels keep their top 8 bits. Narrow ones are stretched so that their maximum
        // becomes 255: with 5 bits, 31 gives 255 and 16 gives 16 * 255 / 31 = 131.
        if (bits >= 8) return v >> (bits - 8);
        return (v * 255u) / ((1u << bits) - 1u);
    }
};

}  // namespace

// Windows bitmaps: 1, 4, 8, 16, 24 and 32 bits a pixel, uncompressed (or with colour masks
// at 16 and 32 bits), bottom-up or top-down. Every offset, size and palette index is
// checked against the file.
ImageResult DecodeBmp(const uint8_t* data, size_t size, DecodedImage& out) {
    out.Clear();
    ByteReader reader(data, size);
    uint8_t b = 0, m = 0;
    uint32_t fileSize = 0, reserved = 0, pixelOffset = 0, headerSize = 0;
    reader.ReadU8(b);
    reader.ReadU8(m);
    reader.ReadU32(fileSize);
    reader.ReadU32(reserved);
    reader.ReadU32(pixelOffset);
    reader.ReadU32(headerSize);
    if (reader.Failed() || b != 'B' || m != 'M' || headerSize < 40 || headerSize > size) return ImageResult::Corrupt;
    int32_t width = 0, height = 0;
    uint8_t planesLow = 0, planesHigh = 0, bppLow = 0, bppHigh = 0;
    uint32_t compression = 0, imageSize = 0, xppm = 0, yppm = 0, colorsUsed = 0, important = 0;
    reader.ReadI32(width);
    reader.ReadI32(height);
    reader.ReadU8(planesLow);
    reader.ReadU8(planesHigh);
    reader.ReadU8(bppLow);
    reader.ReadU8(bppHigh);
    reader.ReadU32(compression);
    reader.ReadU32(imageSize);
    reader.ReadU32(xppm);
    reader.ReadU32(yppm);
    reader.ReadU32(colorsUsed);
    reader.ReadU32(important);
    if (reader.Failed()) return ImageResult::Corrupt;
    const uint32_t bpp = bppLow | uint32_t(bppHigh) << 8;
    const bool topDown = height < 0;
    // INT32_MIN has no positive counterpart, so negating it below would overflow.
    if (width <= 0 || height == 0 || height == INT32_MIN) return ImageResult::Corrupt;
    const uint32_t w = uint32_t(width);
    const uint32_t h = topDown ? uint32_t(-height) : uint32_t(height);
    if (w > kMaxImageSide || h > kMaxImageSide) return ImageResult::TooLarge;

    // Used when the file brings no masks: 8 bits a channel, or 5 bits each at 16 bits a pixel.
    uint32_t masks[3] = {0x00ff0000u, 0x0000ff00u, 0x000000ffu};
    if (bpp == 16) { masks[0] = 0x7c00; masks[1] = 0x03e0; masks[2] = 0x001f; }
    // The reader stands at byte 54 here, after 14 bytes of file header and 40 of picture header,
    // which is where the masks lie in both cases.
    if (compression == kBitFields && (bpp == 16 || bpp == 32)) {
        // The masks follow a 40-byte header, or sit inside a longer one.
        for (uint32_t& mask : masks) reader.ReadU32(mask);
        if (reader.Failed()) return ImageResult::Corrupt;
    } else if (compression != kRgb) {
        return ImageResult::Unsupported;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return ImageResult::Unsupported;

    // Palette right after the header.
    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        // Zero stands for the full palette, such as 16 entries at 4 bits a pixel.
        uint32_t count = colorsUsed ? colorsUsed : (1u << bpp);
        if (count > 256) return ImageResult::Corrupt;
        ByteReader paletteReader(data, size);
        // The picture header's length varies, so the palette is found from headerSize plus the 14
        // bytes of file header.
        paletteReader.Skip(14 + size_t(headerSize));
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t bgrx[4];
            if (!paletteReader.ReadBytes(bgrx, 4)) return ImageResult::Corrupt;
            palette.push_back(0xff000000u | uint32_t(bgrx[2]) << 16 | uint32_t(bgrx[1]) << 8 | bgrx[0]);
        }
    }

    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 120 bits, rounded up to 4
    // units of 32, so 16 bytes.
    const size_t stride = ((size_t(w) * bpp + 31) / 32) * 4;
    // The first test keeps the subtraction from wrapping. With sides of at most 8192 the product
    // is at most 32768 * 8192 bytes, so it cannot overflow.
    if (pixelOffset > size || stride * h > size - pixelOffset) return ImageResult::Corrupt;
    const MaskChannel red(masks[0]), green(masks[1]), blue(masks[2]);

    out.width = w;
    out.height = h;
    out.pixels.resize(size_t(w) * h);
    for (uint32_t row = 0; row < h; ++row) {
        const uint8_t* source = data + pixelOffset + stride * row;
        // Bottom-up files store the last row first: with 3 rows, file row 0 goes to picture row 2.
        uint32_t* target = &out.pixels[size_t(topDown ? row : h - 1 - row) * w];
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t pixel = 0;
            if (bpp <= 8) {
                uint32_t bit = x * bpp;
                // The leftmost pixel has the highest bits of a byte: at 4 bits, x = 1 gives bit 4
                // and a shift of 8 - 4 - 4 = 0, the low half.
                uint32_t index = (source[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1u);
                // The palette may hold fewer colours than an index can express.
                if (index >= palette.size()) {
                    out = DecodedImage{};
                    return ImageResult::Corrupt;
                }
                pixel = palette[index];
            } else if (bpp == 24) {
                const uint8_t* p = source + x * 3;
                pixel = 0xff000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            } else {
                uint32_t value = bpp == 16 ? uint32_t(source[x * 2]) | uint32_t(source[x * 2 + 1]) << 8
                                           : uint32_t(source[x * 4]) | uint32_t(source[x * 4 + 1]) << 8 |
                                                 uint32_t(source[x * 4 + 2]) << 16 | uint32_t(source[x * 4 + 3]) << 24;
                pixel = 0xff000000u | red.Extract(value) << 16 | green.Extract(value) << 8 | blue.Extract(value);
            }
            target[x] = pixel;
        }
    }
    return ImageResult::Ok;
}

}  // namespace platform
