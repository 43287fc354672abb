/*
 * Converts a bitmap font's glyph table to and from its binary description, and saves that
 * description together with its page pictures. The encoder and the reader list the same fields in
 * the same order, so a change to one needs the same change in the other.
 */
#include "content/writers/FontWriter.h"

namespace content {

Bytes EncodeFontDescription(const FontFile& font) {
    ByteBuffer out;
    out.I32(font.pageCount);
    out.I32(static_cast<std::int32_t>(font.glyphs.size()));
    for (const FontGlyph& g : font.glyphs) {
        // One byte for the code and eight 4-byte fields make the 33-byte record.
        out.U8(g.code);
        out.I32(g.page);
        out.F32(g.x);
        out.F32(g.y);
        out.F32(g.width);
        out.F32(g.height);
        out.I32(g.advance);
        out.I32(g.xOffset);
        out.I32(g.yOffset);
    }
    return out.bytes;
}

bool ReadFontDescription(const Bytes& data, FontFile& font) {
    ByteCursor in(data);
    font = {};
    font.pageCount = in.I32();
    std::int32_t count = in.I32();
    for (std::int32_t i = 0; i < count && !in.failed; ++i) {
        FontGlyph g;
        g.code = in.U8();
        g.page = in.I32();
        g.x = in.F32();
        g.y = in.F32();
        g.width = in.F32();
        g.height = in.F32();
        g.advance = in.I32();
        g.xOffset = in.I32();
        g.yOffset = in.I32();
        font.glyphs.push_back(g);
    }
    return !in.failed;
}

bool WriteFont(const std::string& folder, FontFile font, const std::vector<Image>& pages) {
    // The font was passed by value, so this changes only the local copy.
    font.pageCount = static_cast<int>(pages.size());
    bool ok = SaveFile(folder + "\\font.description", EncodeFontDescription(font));
    // The write stands before "&& ok", so later pages are still written after one fails.
    for (std::size_t i = 0; i < pages.size(); ++i)
        ok = WritePng(folder + "\\data" + std::to_string(i) + ".png", pages[i], true) && ok;
    return ok;
}

}  // namespace content
