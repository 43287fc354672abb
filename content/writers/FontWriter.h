#pragma once
// Bitmap fonts: "font.description" (page count, glyph count, 33-byte glyph records) and "data%d.png" pages.

#include "content/writers/ImageWriter.h"

namespace content {

struct FontGlyph {
    std::uint8_t code = 0;
    int page = 0;
    float x = 0, y = 0, width = 0, height = 0;  // the drawn rectangle is (x, y, width + 1, height + 1)
    int advance = 0;
    int xOffset = 0, yOffset = 0;
};

struct FontFile {
    int pageCount = 0;
    std::vector<FontGlyph> glyphs;
};

Bytes EncodeFontDescription(const FontFile& font);
bool ReadFontDescription(const Bytes& data, FontFile& font);
// Writes folder\font.description and folder\data0.png ... from the pages (pageCount is taken from them).
bool WriteFont(const std::string& folder, FontFile font, const std::vector<Image>& pages);

}  // namespace content
