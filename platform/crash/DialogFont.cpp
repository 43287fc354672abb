/*
 * Measures and breaks text by per-character advances: Wrap cuts at line breaks first, then fits
 * words into the width, and returns ranges into the caller's text instead of copies.
 */
#include "platform/crash/DialogFont.h"

namespace platform {

const DialogFont::Glyph& DialogFont::GlyphFor(char c) {
  const unsigned char code = static_cast<unsigned char>(c);
  if (code < ' ' || code > '~') return kGlyphs['?' - ' '];
  return kGlyphs[code - ' '];
}

int DialogFont::TextWidth(const std::string& text, size_t start, size_t length) {
  int width = 0;
  for (size_t i = start; i < start + length && i < text.size(); ++i) width += GlyphFor(text[i]).advance;
  return width;
}

std::vector<DialogFont::Line> DialogFont::Wrap(const std::string& text, int width) {
  std::vector<Line> lines;
  size_t lineStart = 0;
  while (lineStart <= text.size()) {
    size_t end = text.find('\n', lineStart);
    if (end == std::string::npos) end = text.size();
    size_t paragraphEnd = end;
    if (paragraphEnd > lineStart && text[paragraphEnd - 1] == '\r') --paragraphEnd;
    // Lay out the paragraph [lineStart, paragraphEnd).
    size_t start = lineStart;
    // Runs at least once, so an empty paragraph still yields one empty line.
    do {
      int used = 0;
      size_t i = start, lastBreak = std::string::npos;
      while (i < paragraphEnd) {
        const int advance = GlyphFor(text[i]).advance;
        // The first character is taken even when too wide, so the loop always moves on.
        if (used + advance > width && i > start) break;
        if (text[i] == ' ') lastBreak = i;
        used += advance;
        ++i;
      }
      // A space that does not fit is the break and is dropped: with advances of 5 and width 12,
      // "ab cd" gives {0, 2} and {3, 2}.
      if (i < paragraphEnd && text[i] == ' ') {
        lines.push_back({start, i - start});
        start = i + 1;
      } else if (i < paragraphEnd && lastBreak != std::string::npos && lastBreak > start) {
        lines.push_back({start, lastBreak - start});
        start = lastBreak + 1;
      } else {
        lines.push_back({start, i - start});
        start = i;
      }
    } while (start < paragraphEnd);
    if (end == text.size()) break;
    lineStart = end + 1;
  }
  return lines;
}

}  // namespace platform
