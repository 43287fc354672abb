// The five bitmap fonts, rasterised at the size each folder name gives, except where the heads-up
// display needs otherwise: its clock's three digits must fit the timer panel, and the small score
// must stay readable on a 640 x 480 screen, where everything is drawn at 0.8 of its size.
// The showcard faces are capitals only, lower case as small capitals, so that lines set at the
// spacing the screens use never run into each other; the menu faces sit their capitals low in
// the cell, inside the band a menu highlights, clear of the neighbouring items' highlights.
// The 28 face keeps a line taller than its letters, since the dialogs stack their message lines
// and buttons by its line height, and is narrow enough for the difficulty menu's title to stand
// between the chooser's bands at its full size.

#include "content/generator/Output.h"
#include "content/writers/FontWriter.h"

#include <algorithm>

namespace content {

namespace {

struct FontSpec {
    const char* folder;
    int pixels;        // the size whose line height the font keeps
    int ink;           // the size the letters are drawn at
    int pageSize;
    int widthPercent;
    bool capitals;     // lower case drawn as small capitals
    int baseline;      // the baseline's row in the cell; 0 keeps the face's
};

// A small capital is this fraction of a capital's size.
constexpr float kSmallCapital = 0.8f;

const FontSpec kFonts[] = {
    {"fonts\\showcardgothic28", 34, 27, 512, 78, true, 32}, {"fonts\\arialnarrow12bold", 12, 12, 256, 100, false, 0},
    {"fonts\\showcardgothic14", 17, 17, 256, 88, true, 0},   {"fonts\\showcardgothic72", 72, 72, 512, 78, true, 0},
    {"fonts\\showcardgothic16", 16, 14, 256, 100, true, 15},
};

// Every glyph sits in a cell of its advance by the line height, pen at the cell's top-left,
// so measuring, plain drawing and scaled drawing agree. A blank column and row separate cells.
void MakeFont(Output& out, const FontSpec& face) {
    TextRaster& raster = out.Raster();
    const int lineHeight = raster.Ascender(face.pixels) + raster.Descender(face.pixels);
    const int ascender = face.baseline > 0 ? face.baseline : raster.Ascender(face.pixels);
    FontFile font;
    std::vector<Image> pages{Image(face.pageSize, face.pageSize, 0xffffff00)};
    int penX = 0, penY = 0;
    for (int code = 32; code <= 126; ++code) {
        const bool small = face.capitals && code >= 'a' && code <= 'z';
        const unsigned char letter = static_cast<unsigned char>(small ? code - 'a' + 'A' : code);
        const int size = small ? int(float(face.ink) * kSmallCapital + 0.5f) : face.ink;
        GlyphBitmap g = raster.Glyph(letter, size, face.widthPercent);
        // A capital with a tail below the line (J, Q) is drawn smaller, standing on the line
        // as high as the other capitals, so that no letter reaches into the line below.
        if (face.capitals && letter >= 'A' && letter <= 'Z') {
            const int capital = raster.Glyph('H', size, face.widthPercent).height;
            for (int smaller = size; g.height > capital + 1 && smaller > 6;)
                g = raster.Glyph(letter, --smaller, face.widthPercent);
            g.top = std::max(g.top, g.height - 1);
        }
        FontGlyph record;
        record.code = static_cast<std::uint8_t>(code);
        record.advance = g.advance;
        if (code == ' ') {
            font.glyphs.push_back(record);
            continue;
        }
        int cellWidth = std::max(g.advance, 1);
        if (penX + cellWidth + 1 > face.pageSize) {
            penX = 0;
            penY += lineHeight + 1;
        }
        if (penY + lineHeight + 1 > face.pageSize) {
            pages.emplace_back(face.pageSize, face.pageSize, 0xffffff00);
            penX = penY = 0;
        }
        Image& page = pages.back();
        // Keep ink that overhangs the advance (negative bearings) inside the cell.
        int shift = 0;
        if (g.left < 0)
            shift = -g.left;
        else if (g.left + g.width > cellWidth)
            shift = -std::min(g.left, g.left + g.width - cellWidth);
        // Ink that would hang below the cell (a low baseline) is lifted into it.
        const int lift = std::max(0, ascender - g.top + g.height - lineHeight);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                int cx = g.left + shift + x, cy = ascender - g.top + y - lift;
                if (cx < 0 || cx >= cellWidth || cy < 0 || cy >= lineHeight) continue;
                page.At(penX + cx, penY + cy)[3] = g.coverage[static_cast<std::size_t>(y) * g.width + x];
            }
        record.page = static_cast<int>(pages.size()) - 1;
        record.x = static_cast<float>(penX);
        record.y = static_cast<float>(penY);
        record.width = static_cast<float>(cellWidth);
        record.height = static_cast<float>(lineHeight);
        font.glyphs.push_back(record);
        penX += cellWidth + 1;
    }
    font.pageCount = static_cast<int>(pages.size());
    out.Binary(std::string(face.folder) + "\\font.description", EncodeFontDescription(font));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        std::string name = std::string(face.folder) + "\\data" + std::to_string(i) + ".png";
        out.Binary(name, EncodePng(pages[i], true));
        // The sheet shows the pages as white on black.
        Image shown = pages[i];
        for (std::size_t p = 0; p < shown.rgba.size(); p += 4) {
            std::uint8_t a = shown.rgba[p + 3];
            shown.rgba[p] = shown.rgba[p + 1] = shown.rgba[p + 2] = a;
            shown.rgba[p + 3] = 255;
        }
        out.Sheet(name, shown);
    }
}

}  // namespace

void GenerateFonts(Output& out) {
    for (const FontSpec& face : kFonts) MakeFont(out, face);
}

}  // namespace content
