#pragma once

namespace platform {

// Where a picture of one size shows inside an area of another: scaled as large as it fits,
// its aspect kept, centred (bars above and below, or left and right, when the aspects differ).
struct FitRect {
  int x = 0, y = 0, width = 0, height = 0;
};

FitRect FitInside(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

// The frame a window manager draws around a window's client area, in pixels on each side.
struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// The largest client area whose frame fits inside an area (the desktop less its panels).
void LargestFramedClient(const FitRect& area, const FrameExtents& frame, int& width, int& height);

// Where a framed window with a client area of that size goes (x, y: its frame's top left
// corner, as a window is placed): where asked, moved as little as it takes to keep the frame
// inside the area; one too large for it is put at the area's top left corner.
void KeepFramedInside(const FitRect& area, const FrameExtents& frame, int width, int height, int& x, int& y);

// A point of the area in picture pixels (outside the picture: beyond its edges).
void AreaToPicture(const FitRect& fit, int pictureWidth, int pictureHeight, int& x, int& y);
// A picture pixel in the area.
void PictureToArea(const FitRect& fit, int pictureWidth, int pictureHeight, int& x, int& y);

}  // namespace platform
