#pragma once
// Glyph bitmaps from a scalable face, for the bitmap fonts and for lettering on pictures.

#include <memory>
#include <string>
#include <vector>

namespace content {

struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;  // from the pen position on the baseline to the bitmap's top-left (top is up)
    int advance = 0;
    std::vector<unsigned char> coverage;
};

class TextRaster {
public:
    explicit TextRaster(const std::string& facePath);
    ~TextRaster();
    bool Loaded() const;
    // widthPercent narrows (below 100) or widens the glyphs and their advances.
    GlyphBitmap Glyph(unsigned char code, int pixelSize, int widthPercent = 100);
    int Ascender(int pixelSize);
    int Descender(int pixelSize);  // positive, below the baseline
    int Width(const std::string& text, int pixelSize);

private:
    struct Face;
    std::unique_ptr<Face> face;
};

// The bold face the generated fonts and pictures are lettered with.
std::string DefaultFacePath();

}  // namespace content
