#pragma once

#include <string>
#include <vector>

namespace platform {

// The dialog window's own font: the printable ASCII characters as small coverage bitmaps, so
// that a window can show text without any data file. Other characters show as "?".
class DialogFont {
 public:
  struct Glyph {
    int width, height;
    int left, top;     // from the pen on the baseline to the bitmap's top-left (top is up)
    int advance;
    const char* levels;  // width x height coverage levels, "0" (none) to "f" (full), row by row
  };

  static constexpr int kGlyphCount = 95;  // ' ' to '~'
  static const int kAscent;
  static const int kLineHeight;

  static const Glyph& GlyphFor(char c);
  static int TextWidth(const std::string& text, size_t start, size_t length);

  struct Line {
    size_t start, length;
  };
  // Breaks text into lines no wider than width: at CR LF or LF, and between words (a word
  // wider than the line is broken where it must).
  static std::vector<Line> Wrap(const std::string& text, int width);

 private:
  static const Glyph kGlyphs[kGlyphCount];  // DialogFontGlyphs.cpp, made by tools/dialogfont
};

}  // namespace platform
