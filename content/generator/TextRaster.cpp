/*
 * Loads one scalable face through FreeType and turns characters into bitmaps that own their
 * pixels. Glyph, Ascender and Descender set the face's size before they read from it, so an
 * instance carries changing state and must not be used by two threads at once. Without a loaded
 * face they return fallback values.
 */
#include "content/generator/TextRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>

namespace content {

struct TextRaster::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int size = 0;
    int width = 100;
    void Size(int pixels, int widthPercent = 100) {
        if (pixels != size || widthPercent != width) {
            // The width is rounded to whole pixels: 16 at 90 percent is (1440 + 50) / 100 = 14.
            FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>((pixels * widthPercent + 50) / 100), static_cast<FT_UInt>(pixels));
            size = pixels;
            width = widthPercent;
        }
    }
};

std::string DefaultFacePath() {
    const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"};
    for (const char* path : candidates)
        if (std::filesystem::exists(path)) return path;
    return candidates[0];
}

TextRaster::TextRaster(const std::string& facePath) : face(std::make_unique<Face>()) {
    if (FT_Init_FreeType(&face->library) != 0) return;
    if (FT_New_Face(face->library, facePath.c_str(), 0, &face->face) != 0) face->face = nullptr;
}

TextRaster::~TextRaster() {
    // The face goes first, since FT_Done_FreeType also releases the faces still open in its
    // library.
    if (face->face) FT_Done_Face(face->face);
    if (face->library) FT_Done_FreeType(face->library);
}

bool TextRaster::Loaded() const { return face->face != nullptr; }

GlyphBitmap TextRaster::Glyph(unsigned char code, int pixelSize, int widthPercent) {
    GlyphBitmap out;
    if (!face->face) return out;
    face->Size(pixelSize, widthPercent);
    if (FT_Load_Char(face->face, code, FT_LOAD_RENDER) != 0) return out;
    FT_GlyphSlot slot = face->face->glyph;
    out.width = static_cast<int>(slot->bitmap.width);
    out.height = static_cast<int>(slot->bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    // FreeType advances count 64ths of a pixel; adding 32 rounds to the nearest, so 672 (10.5
    // pixels) becomes 11.
    out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    // The slot is overwritten by the next load, so its rows are copied out, dropping any padding
    // the pitch adds.
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<std::size_t>(y) * out.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    return out;
}

int TextRaster::Ascender(int pixelSize) {
    if (!face->face) return pixelSize;
    face->Size(pixelSize);
    return static_cast<int>((face->face->size->metrics.ascender + 63) >> 6);
}

int TextRaster::Descender(int pixelSize) {
    if (!face->face) return 0;
    face->Size(pixelSize);
    // FreeType's descender is negative below the baseline; it is negated and rounded up, so -250
    // gives 313 >> 6 = 4.
    return static_cast<int>((-face->face->size->metrics.descender + 63) >> 6);
}

int TextRaster::Width(const std::string& text, int pixelSize) {
    int width = 0;
    for (char c : text) width += Glyph(static_cast<unsigned char>(c), pixelSize).advance;
    return width;
}

}  // namespace content
