#pragma once
// The table of pictures the generator draws: a game name and how to draw it.

#include "content/generator/TextRaster.h"
#include "content/writers/ImageWriter.h"

#include <functional>
#include <string>
#include <vector>

namespace content {

struct PictureSpec {
    std::string name;
    std::function<Image(TextRaster&)> draw;
};

// The pictures of the menus and the tournament screen, each drawn to the size and place the
// screen gives it.
void AddShellPictures(std::vector<PictureSpec>& list);

}  // namespace content
