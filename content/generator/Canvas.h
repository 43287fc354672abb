#pragma once
// Drawing on an RGBA picture: fills, gradients, shapes and lettering, all with alpha blending.

#include "content/generator/TextRaster.h"
#include "content/writers/ImageWriter.h"

namespace content {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

Rgba Mix(Rgba a, Rgba b, float t);

// The picture resampled to another size (bilinear, weighting colours by their alpha): a picture
// drawn at the shape of its place on screen, kept in a texture of power-of-two sides.
Image Stretched(const Image& from, int width, int height);

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});
    Image image;
    int Width() const { return image.width; }
    int Height() const { return image.height; }

    void Blend(int x, int y, Rgba colour, float coverage = 1);
    void Set(int x, int y, Rgba colour);
    void Rect(float x, float y, float w, float h, Rgba colour);
    void VerticalGradient(Rgba top, Rgba bottom);
    void RadialGradient(float cx, float cy, float radius, Rgba inner, Rgba outer);
    void Disc(float cx, float cy, float radius, Rgba colour);
    void Ring(float cx, float cy, float radius, float thickness, Rgba colour);
    void Star(float cx, float cy, float outer, float inner, int points, Rgba colour, float turn = 0);
    void Polygon(const std::vector<float>& xy, Rgba colour);
    void Line(float x0, float y0, float x1, float y1, float thickness, Rgba colour);
    void RoundRect(float x, float y, float w, float h, float radius, Rgba colour);
    // Lettering centred on (cx, cy) with an outline of `outline` pixels; shrinks to fit maxWidth.
    void Text(TextRaster& raster, const std::string& text, float cx, float cy, int size, Rgba colour,
              Rgba outlineColour = {0, 0, 0, 1}, int outline = 0, int maxWidth = 0);

private:
    void TextAt(TextRaster& raster, const std::string& text, int x, int baseline, int size, Rgba colour);
};

}  // namespace content
