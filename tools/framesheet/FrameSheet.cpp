/*
 * Composes labelled pictures into one dark sheet. FrameSheet lets the tallest scaled frame set one
 * cell height for the whole grid, then fills the cells row by row. Shrunk averages each frame's
 * pixels straight into the sheet's canvas, and the label goes underneath.
 */
#include "tools/framesheet/FrameSheet.h"

#include <algorithm>

#include "content/generator/Canvas.h"
#include "content/generator/TextRaster.h"

namespace {

constexpr int kGap = 4, kLabelHeight = 22;

// The frame shrunk to the width given: each pixel the average of the frame's pixels under it.
void Shrunk(const content::Image& in, content::Canvas& out, int left, int top, int width, int height)
{
    const float sx = float(in.width) / float(width), sy = float(in.height) / float(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each output pixel covers a block of source columns: 10 shrunk to 4 gives a step of
            // 2.5, so pixel 0 takes columns 0-1 and pixel 1 takes 2-4. The max keeps a block one
            // column wide when the frame is enlarged.
            const int x0 = int(float(x) * sx), x1 = std::max(x0 + 1, int(float(x + 1) * sx));
            const int y0 = int(float(y) * sy), y1 = std::max(y0 + 1, int(float(y + 1) * sy));
            float sum[3] = {0, 0, 0};
            int count = 0;
            for (int v = y0; v < std::min(y1, in.height); ++v)
                for (int u = x0; u < std::min(x1, in.width); ++u) {
                    const std::uint8_t* p = in.At(u, v);
                    for (int k = 0; k < 3; ++k)
                        sum[k] += p[k];
                    ++count;
                }
            if (count > 0)
                out.Set(left + x, top + y, {sum[0] / (255.0f * float(count)), sum[1] / (255.0f * float(count)), sum[2] / (255.0f * float(count)), 1});
        }
}

} // namespace

content::Image FrameSheet(const std::vector<SheetFrame>& frames, int columns, int cellWidth)
{
    int cellHeight = 0;
    // Frames without width are skipped, as the height is found by dividing by it.
    for (const SheetFrame& f : frames)
        if (f.image.width > 0)
            cellHeight = std::max(cellHeight, cellWidth * f.image.height / f.image.width);
    // Rounds up, so 7 frames in 3 columns take 3 rows; columns must be at least 1.
    const int rows = (int(frames.size()) + columns - 1) / columns;
    const int w = columns * (cellWidth + kGap) + kGap, h = std::max(1, rows) * (cellHeight + kLabelHeight + kGap) + kGap;
    content::Canvas sheet(w, h, {0.12f, 0.12f, 0.15f, 1});
    content::TextRaster raster(content::DefaultFacePath());
    for (size_t i = 0; i < frames.size(); ++i) {
        const int left = kGap + int(i % size_t(columns)) * (cellWidth + kGap);
        const int top = kGap + int(i / size_t(columns)) * (cellHeight + kLabelHeight + kGap);
        const content::Image& image = frames[i].image;
        if (image.width > 0)
            Shrunk(image, sheet, left, top, cellWidth, cellWidth * image.height / image.width);
        // Placed from the common cell height, so labels line up along a row even under shorter
        // frames.
        sheet.Text(raster, frames[i].label, float(left) + float(cellWidth) / 2, float(top + cellHeight) + kLabelHeight / 2.0f, 15,
                   {1, 1, 1, 1}, {0, 0, 0, 1}, 0, cellWidth);
    }
    return sheet.image;
}
