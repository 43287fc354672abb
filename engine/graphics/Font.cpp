/*
 * Loads a bitmap font from its description and page pictures, then measures, wraps and draws 8-bit
 * text with it. The constructor reads the whole description first, then takes a reference to each
 * page and cuts one sprite per character from them. The glyph table is indexed by the character's
 * byte, with the blank handled apart through spaceWidth. The centred, right-aligned and shadowed
 * variants find a start position with Width and end in Draw, while Draw3D places quads in the
 * scene by itself.
 */
#include "engine/graphics/Font.h"

#include "engine/core/WholeNumber.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "platform/files/ByteReader.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <string>

namespace {

// The size of one record as the constructor reads it: 1 byte for the character, 4 for the page, 16
// for four floats and 12 for three integers. It must change together with those reads.
constexpr int kGlyphRecordBytes = 33;
constexpr int kMaxPages = 256;
constexpr size_t kMaxDescriptionBytes = 8u << 20;
constexpr unsigned char kBlank = 32;
constexpr unsigned char kLineBreak = 10;
// No page picture is larger: glyph rectangles, advances and offsets are held within it, so
// that sums of them stay in range.
constexpr int kMaxGlyphPixels = 1 << 16;

std::string PageName(const std::string& folder, int page) {
    return folder + "\\data" + std::to_string(page) + ".png";
}

int GlyphPixels(double value) {
    return TruncateToInt(value, -kMaxGlyphPixels, kMaxGlyphPixels);
}

struct GlyphRecord {
    uint8_t character;
    int32_t page;
    float x, y, w, h;
    int32_t advance, xOffset, yOffset;
};

}  // namespace

// Reads just the page count, with the same limits and PageName as the constructor, so the names
// match those the constructor passes to LoadTexture. The glyph records are not checked here.
std::vector<std::string> Font::PageNames(const char* folder) {
    const std::string base = folder ? folder : "";
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
    if (!platform::ReadWholeFile(base + "\\font.description", bytes, kMaxDescriptionBytes)) return names;
    platform::ByteReader reader(bytes);
    int32_t pageCount = 0;
    reader.ReadI32(pageCount);
    if (reader.Failed() || pageCount < 0 || pageCount > kMaxPages) return names;
    for (int i = 0; i < pageCount; ++i) names.push_back(PageName(base, i));
    return names;
}

Font::Font(Graphics* owner, const char* folder) : graphics(owner) {
    const std::string base = folder ? folder : "";
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(base + "\\font.description", bytes, kMaxDescriptionBytes)) return;
    platform::ByteReader reader(bytes);
    int32_t pageCount = 0, glyphCount = 0;
    reader.ReadI32(pageCount);
    reader.ReadCount(glyphCount, kGlyphRecordBytes);
    if (reader.Failed() || pageCount < 0 || pageCount > kMaxPages) return;
    // The records are read in full before the first texture is loaded, so the return on a short
    // file has no page references to give back.
    std::vector<GlyphRecord> records(static_cast<size_t>(glyphCount));
    for (GlyphRecord& record : records) {
        reader.ReadU8(record.character);
        reader.ReadI32(record.page);
        reader.ReadFloat(record.x);
        reader.ReadFloat(record.y);
        reader.ReadFloat(record.w);
        reader.ReadFloat(record.h);
        reader.ReadI32(record.advance);
        reader.ReadI32(record.xOffset);
        reader.ReadI32(record.yOffset);
    }
    // A description that does not hold its records loads nothing.
    if (reader.Failed()) return;

    // Shared loading adds a reference when the page is already loaded; the destructor releases one
    // per page.
    for (int i = 0; i < pageCount; ++i)
        pages.Add(graphics->LoadTexture(PageName(base, i).c_str(), true));

    lineHeight = 0;
    for (const GlyphRecord& record : records) {
        // The line height is that of the tallest record, the blank's included.
        if (record.h > float(lineHeight)) lineHeight = GlyphPixels(record.h);
        FontGlyph& glyph = glyphs[record.character];
        // The blank's advance goes to spaceWidth, which callers may change later; its glyph is
        // just marked present and gets no sprite.
        if (record.character == kBlank) {
            spaceWidth = GlyphPixels(record.advance);
            glyph.present = true;
            continue;
        }
        // When a character is listed twice the later record wins, and the earlier sprite is freed
        // here.
        delete glyph.sprite;
        glyph.sprite = nullptr;
        glyph.present = true;
        glyph.advance = GlyphPixels(record.advance);
        glyph.xOffset = GlyphPixels(record.xOffset);
        glyph.yOffset = GlyphPixels(record.yOffset);
        // A glyph on a page the font does not have takes its room but draws nothing.
        if (record.page >= 0 && record.page < pages.Count()) {
            Texture* page = static_cast<Texture*>(pages.Get(record.page));
            glyph.sprite = new Sprite(page, graphics, GlyphPixels(record.x), GlyphPixels(record.y),
                                      GlyphPixels(record.w) + 1, GlyphPixels(record.h) + 1);
        }
    }
}

// The sprites go first because they were cut from the pages, whose references are given up
// afterwards.
Font::~Font() {
    for (FontGlyph& glyph : glyphs) {
        delete glyph.sprite;
        glyph.sprite = nullptr;
    }
    while (pages.Count() > 0) {
        Texture* page = static_cast<Texture*>(pages.Get(0));
        // The loop ends because Remove shortens the list; the page leaves the list before its
        // reference is released.
        pages.Remove(page);
        page->Release();
    }
}

// A character without a glyph counts as zero wide, in step with Draw, which skips it.
float Font::GlyphWidth(unsigned char c) const {
    if (c == kBlank) return float(spaceWidth);
    if (glyphs[c].present) return float(glyphs[c].advance) * scale;
    return 0.0f;
}

void Font::Draw(const char* text, float x, float y, const Color& color) {
    if (!text) return;
    const int startX = TruncateToInt(x);
    int pen = startX;
    float top = y;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const unsigned char c = *p;
        if (c == kLineBreak) {
            pen = startX;
            top += float(lineHeight);
            continue;
        }
        const FontGlyph& glyph = glyphs[c];
        if (!glyph.present) continue;
        if (c == kBlank) {
            pen = TruncateToInt(float(pen) + float(spaceWidth) * scale);
            continue;
        }
        if (glyph.sprite) {
            if (scale == 1.0f) {
                glyph.sprite->Draw(float(pen) + float(glyph.xOffset), top + float(glyph.yOffset), color);
            } else {
                const float s = scale;
                const Rect rect(float(pen) + float(glyph.xOffset) * s, top + float(glyph.yOffset) * s,
                                (float(glyph.advance) - float(glyph.xOffset) * s) * s,
                                (float(lineHeight) - float(glyph.yOffset) * s) * s);
                glyph.sprite->DrawStretched(rect, color);
            }
        }
        pen = TruncateToInt(float(pen) + float(glyph.advance) * scale);
    }
}

// Treats the text as one line: a line break does not restart the sum. The total is rounded to the
// nearest pixel, so 41.5 gives 42.
int Font::Width(const char* text) const {
    if (!text) return 0;
    float sum = 0.0f;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) sum += GlyphWidth(*p);
    return TruncateToInt(sum + 0.5f);
}

// The results are written at visible glyphs alone, so blanks and line breaks at the end do not
// count. With a line height of 20, "A" followed by two line breaks is 20 high, and text made of
// blanks measures 0 by 0.
void Font::Measure(const char* text, float& width, float& height) const {
    width = 0.0f;
    height = 0.0f;
    if (!text) return;
    float line = 0.0f, widest = 0.0f, total = float(lineHeight);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const unsigned char c = *p;
        if (c == kLineBreak) {
            total += float(lineHeight);
            line = 0.0f;
        } else if (c == kBlank) {
            line += float(spaceWidth);
        } else if (glyphs[c].present) {
            line += float(glyphs[c].advance) * scale;
            widest = std::max(widest, line);
            width = widest;
            height = total;
        }
    }
}

// Copies characters while keeping the running width of the line; on overflow it goes back to the
// line's last blank and turns that into the break. With glyphs and blank 10 wide and a width of
// 40, "AA BB" overflows at the second B and becomes "AA" and "BB" on two lines. The output must
// not be the text's own buffer, since it is emptied before the text is read.
char* Font::WordWrap(const char* text, float width, char* output, size_t outputSize) const {
    if (!output || outputSize == 0) return output;
    output[0] = '\0';
    if (!text) return output;
    const std::string input = text;
    std::string out;
    float running = 0.0f;
    size_t lineStart = 0;
    // Output index of input index i: i + shift, for every i from the line start on.
    size_t shift = 0;
    size_t i = 0;
    while (i < input.size()) {
        const unsigned char c = static_cast<unsigned char>(input[i]);
        if (c == kLineBreak) {
            running = 0.0f;
            lineStart = i + 1;
        }
        float w = GlyphWidth(c);
        if (running + w > width) {
            size_t blank = std::string::npos;
            // Searches from the character before i down to the second one of the line. A blank
            // that opens the line is not taken, so each wrap moves lineStart forward and the loop
            // ends.
            for (size_t j = i; j-- > lineStart + 1;) {
                if (input[j] == ' ') {
                    blank = j;
                    break;
                }
            }
            if (blank != std::string::npos) {
                // The break takes the blank's place, so shift stays as it is; the characters after
                // the blank are dropped from the output and read again.
                out.resize(blank + shift);
                out.push_back('\n');
                i = blank + 1;
            } else {
                // A word with no blank to break at is split before the current character. The
                // added break makes the output one longer than the input, which shift records.
                out.push_back('\n');
                ++shift;
            }
            lineStart = i;
            running = 0.0f;
            // i may have moved back, so the width is taken again for the character that now opens
            // the line.
            w = GlyphWidth(static_cast<unsigned char>(input[i]));
        }
        out.push_back(input[i]);
        running += w;
        ++i;
    }
    // A result too long for the buffer is cut, leaving room for the terminator.
    const size_t n = std::min(out.size(), outputSize - 1);
    out.copy(output, n);
    output[n] = '\0';
    return output;
}

void Font::DrawCentered(const char* text, float x, float y, const Color& color) {
    Draw(text, x - float(Width(text) / 2), y, color);
}

void Font::DrawShadowed(const char* text, float x, float y, float dx, float dy, const Color& color,
                        const Color& shadowColor) {
    // The shadow goes first so that the text covers it.
    Draw(text, x + dx, y + dy, shadowColor);
    Draw(text, x, y, color);
}

void Font::DrawShadowedCentered(const char* text, float x, float y, float dx, float dy, const Color& color,
                                const Color& shadowColor) {
    DrawShadowed(text, x - float(Width(text) / 2), y, dx, dy, color, shadowColor);
}

void Font::DrawShadowedRight(const char* text, float x, float y, float dx, float dy, const Color& color,
                             const Color& shadowColor) {
    DrawShadowed(text, x - float(Width(text)), y, dx, dy, color, shadowColor);
}

// Draws one quad per glyph, moving p along the normalized across vector. The lengths of across and
// down therefore do not matter: at scale 1, one font pixel is one scene unit.
void Font::Draw3D(const char* text, const Vector& position, const Vector& across, const Vector& down,
                  const Vector& normal, const Color& tint) {
    if (!text || !graphics->device) return;
    Vector a = across, d = down, p = position;
    a.Normalize();
    d.Normalize();
    graphics->device->SetRenderState(platform::RenderState::CullMode, uint32_t(platform::CullMode::None));
    // The kept setting is changed along with the device's, so that SetCullSetting does not skip a
    // needed change later.
    graphics->cullSetting = Graphics::CullNone;
    graphics->SetTint(tint.r, tint.g, tint.b, tint.a);
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        const FontGlyph& glyph = glyphs[*c];
        if (!glyph.present) continue;
        if (*c == kBlank) {
            p += a * (float(spaceWidth) * scale);
            continue;
        }
        const float advance = float(glyph.advance) * scale;
        const float h = float(lineHeight) * scale;
        if (glyph.sprite) glyph.sprite->DrawQuad3D(p, p + a * advance, p + d * h, p + a * advance + d * h, normal, nullptr);
        p += a * advance;
    }
    // Leaves counter-clockwise culling and no tint behind, whatever was set before the call; a
    // caller that had others must set them again.
    graphics->device->SetRenderState(platform::RenderState::CullMode,
                                     uint32_t(graphics->CullModeFor(Graphics::CullCounterClockwise)));
    graphics->cullSetting = Graphics::CullCounterClockwise;
    graphics->tint = false;
}
