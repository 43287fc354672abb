#include "platform/system/ScreenFit.h"

#include <cmath>
#include <cstdint>

namespace platform {

FitRect FitInside(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0)
    return {0, 0, areaWidth > 0 ? areaWidth : 0, areaHeight > 0 ? areaHeight : 0};
  FitRect fit;
  // Compared in whole numbers so that equal aspects give no bar at all.
  if (int64_t(areaWidth) * pictureHeight <= int64_t(areaHeight) * pictureWidth) {
    fit.width = areaWidth;
    fit.height = int((int64_t(areaWidth) * pictureHeight + pictureWidth / 2) / pictureWidth);
  } else {
    fit.height = areaHeight;
    fit.width = int((int64_t(areaHeight) * pictureWidth + pictureHeight / 2) / pictureHeight);
  }
  fit.x = (areaWidth - fit.width) / 2;
  fit.y = (areaHeight - fit.height) / 2;
  return fit;
}

void AreaToPicture(const FitRect& fit, int pictureWidth, int pictureHeight, int& x, int& y) {
  if (fit.width <= 0 || fit.height <= 0) return;
  x = int(std::floor(double(x - fit.x) * pictureWidth / fit.width));
  y = int(std::floor(double(y - fit.y) * pictureHeight / fit.height));
}

void PictureToArea(const FitRect& fit, int pictureWidth, int pictureHeight, int& x, int& y) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return;
  x = fit.x + int(std::floor(double(x) * fit.width / pictureWidth));
  y = fit.y + int(std::floor(double(y) * fit.height / pictureHeight));
}

}  // namespace platform
