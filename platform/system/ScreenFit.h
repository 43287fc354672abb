#pragma once

namespace platform {

// Where a picture of one size shows inside an area of another: scaled as large as it fits,
// its aspect kept, centred (bars above and below, or left and right, when the aspects differ).
struct FitRect {
  int x = 0, y = 0, width = 0, height = 0;
};

FitRect FitInside(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

// A point of the area in picture pixels (outside the picture: beyond its edges).
void AreaToPicture(const FitRect& fit, int pictureWidth, int pictureHeight, int& x, int& y);
// A picture pixel in the area.
void PictureToArea(const FitRect& fit, int pictureWidth, int pictureHeight, int& x, int& y);

}  // namespace platform
