#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct DialogRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// A picture in memory that a dialog window paints into: filled rectangles, lines and text in
// the dialog font, all cut to a clip rectangle.
class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // 0x00RRGGBB, row by row.
  const std::vector<uint32_t>& Pixels() const { return pixels_; }
  Rgb PixelAt(int x, int y) const;

  void SetClip(const DialogRect& clip);
  void ResetClip();

  void Fill(const DialogRect& rect, Rgb color);
  void HorizontalLine(int x, int y, int length, Rgb color);
  void VerticalLine(int x, int y, int length, Rgb color);
  // One line of text with its top-left at (x, y); returns the width drawn.
  int DrawText(int x, int y, const std::string& text, size_t start, size_t length, Rgb color);
  int DrawText(int x, int y, const std::string& text, Rgb color) { return DrawText(x, y, text, 0, text.size(), color); }

  bool SavePng(const std::string& path) const;

 private:
  void Blend(int x, int y, Rgb color, int level);

  int width_, height_;
  std::vector<uint32_t> pixels_;
  DialogRect clip_;
};

}  // namespace platform
