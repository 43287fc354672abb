/*
 * Paints rectangles and antialiased text into an array of packed pixels. Lines are one-pixel
 * fills, while text goes pixel by pixel through Blend, which mixes the colour with what is already
 * there, so backgrounds must be painted before text. The clip rectangle is state shared by the
 * drawing calls and stays in force until it is set again or reset.
 */
#include "platform/crash/Canvas.h"

#include <algorithm>

#include "platform/crash/DialogFont.h"
#include "platform/image/PngEncoder.h"

namespace platform {

namespace {

constexpr int kFullCoverage = 15;

uint32_t Pack(Rgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

// Takes the digits 0 to 9 and lowercase a to f, giving 0 to 15, so f is full coverage.
int Level(char digit) { return digit <= '9' ? digit - '0' : digit - 'a' + 10; }

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(size_t(width_) * height_, 0) {
  ResetClip();
}

Rgb Canvas::PixelAt(int x, int y) const {
  // Outside the picture the answer is black, the same as an unpainted pixel.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const uint32_t p = pixels_[size_t(y) * width_ + x];
  return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
}

void Canvas::SetClip(const DialogRect& clip) {
  // Cutting the clip to the picture lets Blend index pixels after testing the clip alone. A clip
  // at x -5 with width 20 becomes x 0 with width 15; one wholly outside gets a size of 0.
  const int left = std::max(clip.x, 0), top = std::max(clip.y, 0);
  const int right = std::min(clip.x + clip.width, width_), bottom = std::min(clip.y + clip.height, height_);
  clip_ = {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

void Canvas::ResetClip() { clip_ = {0, 0, width_, height_}; }

void Canvas::Fill(const DialogRect& rect, Rgb color) {
  const int left = std::max(rect.x, clip_.x), top = std::max(rect.y, clip_.y);
  const int right = std::min(rect.x + rect.width, clip_.x + clip_.width);
  const int bottom = std::min(rect.y + rect.height, clip_.y + clip_.height);
  const uint32_t packed = Pack(color);
  for (int y = top; y < bottom; ++y)
    std::fill(pixels_.begin() + size_t(y) * width_ + left, pixels_.begin() + size_t(y) * width_ + right, packed);
}

void Canvas::HorizontalLine(int x, int y, int length, Rgb color) { Fill({x, y, length, 1}, color); }

void Canvas::VerticalLine(int x, int y, int length, Rgb color) { Fill({x, y, 1, length}, color); }

void Canvas::Blend(int x, int y, Rgb color, int level) {
  if (level <= 0 || !clip_.Contains(x, y)) return;
  uint32_t& p = pixels_[size_t(y) * width_ + x];
  // Each channel is weighted in fifteenths: level 5 of 255 over 0 gives 85, and level 15 replaces
  // what was there.
  const auto mix = [level](int under, int over) { return (under * (kFullCoverage - level) + over * level) / kFullCoverage; };
  p = uint32_t(mix(int(p >> 16 & 0xff), color.r)) << 16 | uint32_t(mix(int(p >> 8 & 0xff), color.g)) << 8 |
      uint32_t(mix(int(p & 0xff), color.b));
}

int Canvas::DrawText(int x, int y, const std::string& text, size_t start, size_t length, Rgb color) {
  int pen = x;
  const int baseline = y + DialogFont::kAscent;
  // A range that runs past the end of the text stops at its last character.
  for (size_t i = start; i < start + length && i < text.size(); ++i) {
    const DialogFont::Glyph& glyph = DialogFont::GlyphFor(text[i]);
    // Glyph rows are stored top down, one digit per pixel, and glyph.top counts up from the
    // baseline to the first row.
    for (int row = 0; row < glyph.height; ++row)
      for (int column = 0; column < glyph.width; ++column)
        Blend(pen + glyph.left + column, baseline - glyph.top + row, color,
              Level(glyph.levels[row * glyph.width + column]));
    pen += glyph.advance;
  }
  // The width is the sum of the advances, so it includes glyphs that the clip cut away.
  return pen - x;
}

bool Canvas::SavePng(const std::string& path) const {
  std::vector<uint8_t> image(pixels_.size() * 4);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    // Pixels are unpacked into red, green, blue and alpha bytes; the canvas holds no alpha, so
    // each is written opaque.
    uint8_t* rgba = &image[i * 4];
    rgba[0] = uint8_t(pixels_[i] >> 16);
    rgba[1] = uint8_t(pixels_[i] >> 8);
    rgba[2] = uint8_t(pixels_[i]);
    rgba[3] = 255;
  }
  return platform::SavePng(path, width_, height_, image.data(), false);
}

}  // namespace platform
