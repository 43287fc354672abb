#pragma once
// Frames laid out in a grid, each scaled to a cell's width and labelled underneath.

#include <string>
#include <vector>

#include "content/writers/ImageWriter.h"

struct SheetFrame {
    std::string label;
    content::Image image;
};

content::Image FrameSheet(const std::vector<SheetFrame>& frames, int columns, int cellWidth);
