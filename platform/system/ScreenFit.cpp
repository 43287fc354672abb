/*
 * Fits pictures and framed windows into areas and converts points between area and picture. The
 * rectangle from FitInside is what both conversions take, along with the same picture size.
 */
#include "platform/system/ScreenFit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

FitRect FitInside(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
  // With an empty picture or area the result is the whole area, negative sizes taken as zero.
  if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0)
    return {0, 0, areaWidth > 0 ? areaWidth : 0, areaHeight > 0 ? areaHeight : 0};
  FitRect fit;
  // Compared in whole numbers so that equal aspects give no bar at all.
  if (int64_t(areaWidth) * pictureHeight <= int64_t(areaHeight) * pictureWidth) {
    fit.width = areaWidth;
    // Half the divisor is added to round to nearest. A 640x480 picture in 1280x1024 fills the
    // width and gets height 960, with bars of 32.
    fit.height = int((int64_t(areaWidth) * pictureHeight + pictureWidth / 2) / pictureWidth);
  } else {
    fit.height = areaHeight;
    // The same picture in 1920x1080 fills the height and gets width 1440, so x becomes 240.
    fit.width = int((int64_t(areaHeight) * pictureWidth + pictureHeight / 2) / pictureHeight);
  }
  fit.x = (areaWidth - fit.width) / 2;
  fit.y = (areaHeight - fit.height) / 2;
  return fit;
}

void LargestFramedClient(const FitRect& area, const FrameExtents& frame, int& width, int& height) {
  // A frame larger than the area gives zero, not a negative size.
  width = std::max(0, area.width - frame.left - frame.right);
  height = std::max(0, area.height - frame.top - frame.bottom);
}

namespace {

// One axis: the start of a stretch of that size inside the area.
int KeepInside(int start, int size, int areaStart, int areaSize) {
  // The outer max wins, so an oversized stretch sits at the area's start: in 0 to 1920, size 300
  // asked at 1800 moves to 1620, and size 2000 goes to 0.
  return std::max(std::min(start, areaStart + areaSize - size), areaStart);
}

}  // namespace

void KeepFramedInside(const FitRect& area, const FrameExtents& frame, int width, int height, int& x, int& y) {
  if (area.width <= 0 || area.height <= 0) return;
  x = KeepInside(x, frame.left + width + frame.right, area.x, area.width);
  y = KeepInside(y, frame.top + height + frame.bottom, area.y, area.height);
}

void AreaToPicture(const FitRect& fit, int pictureWidth, int pictureHeight, int& x, int& y) {
  if (fit.width <= 0 || fit.height <= 0) return;
  // Floor keeps points left of the picture negative: one pixel outside may be -0.44, which a plain
  // cast would turn into 0, a point inside.
  x = int(std::floor(double(x - fit.x) * pictureWidth / fit.width));
  y = int(std::floor(double(y - fit.y) * pictureHeight / fit.height));
}

void PictureToArea(const FitRect& fit, int pictureWidth, int pictureHeight, int& x, int& y) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return;
  x = fit.x + int(std::floor(double(x) * fit.width / pictureWidth));
  y = fit.y + int(std::floor(double(y) * fit.height / pictureHeight));
}

}  // namespace platform
