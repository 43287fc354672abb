/*
 * Paints the generator's pictures in software, into an image of four bytes a pixel with colour not
 * multiplied by alpha. Fills and gradients replace pixels through Set; shapes and text go through
 * Blend, which lays a colour over what is there by its alpha and coverage. Both ignore positions
 * outside the image, so shapes may hang over the edge. Star, Line and RoundRect only work out
 * corner points and leave the filling to Polygon.
 */
#include "content/generator/Canvas.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {
constexpr float kPi = 3.14159265f;

// Clamps before rounding, so a colour outside 0 to 1 cannot wrap round in the byte: 0.5 becomes
// 128, 1.2 becomes 255.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

// t is not clamped: 0 gives a, 1 gives b, and values outside that range run past them.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Image Stretched(const Image& from, int width, int height) {
    Image to(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Maps pixel centre to pixel centre. From 2 pixels to 4, x = 1 gives 1.5 * 2 / 4 - 0.5
            // = 0.25: three quarters of pixel 0 and one quarter of pixel 1. The clamp repeats the
            // border pixels.
            const float sx = std::clamp((x + 0.5f) * from.width / width - 0.5f, 0.0f, from.width - 1.0f);
            const float sy = std::clamp((y + 0.5f) * from.height / height - 0.5f, 0.0f, from.height - 1.0f);
            const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            const int x1 = std::min(x0 + 1, from.width - 1), y1 = std::min(y0 + 1, from.height - 1);
            const float fx = sx - x0, fy = sy - y0;
            const struct {
                int x, y;
                float weight;
            } taps[] = {{x0, y0, (1 - fx) * (1 - fy)}, {x1, y0, fx * (1 - fy)}, {x0, y1, (1 - fx) * fy}, {x1, y1, fx * fy}};
            float sum[4] = {};
            for (const auto& tap : taps) {
                const std::uint8_t* p = from.At(tap.x, tap.y);
                // Colour is weighted by alpha, so the hidden colour of a transparent pixel does
                // not bleed in. Halfway between opaque red and transparent black the result is
                // full red at half alpha, not dark red.
                const float a = tap.weight * p[3] / 255.0f;
                for (int k = 0; k < 3; ++k) sum[k] += a * p[k] / 255.0f;
                sum[3] += a;
            }
            std::uint8_t* out = to.At(x, y);
            // Dividing by the summed alpha undoes that weighting; where all four pixels are
            // transparent there is nothing to divide by, and the colour is 0.
            for (int k = 0; k < 3; ++k) out[k] = sum[3] > 0 ? Byte(sum[k] / sum[3]) : 0;
            out[3] = Byte(sum[3]);
        }
    return to;
}

Canvas::Canvas(int width, int height, Rgba fill) : image(width, height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) Set(x, y, fill);
}

void Canvas::Set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    std::uint8_t* p = image.At(x, y);
    p[0] = Byte(c.r);
    p[1] = Byte(c.g);
    p[2] = Byte(c.b);
    p[3] = Byte(c.a);
}

// Source-over for colours not multiplied by alpha. White at coverage 0.5 over opaque black gives
// grey 128, still opaque; over a transparent pixel it stays pure white with alpha 128.
void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    std::uint8_t* p = image.At(x, y);
    float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    float da = p[3] / 255.0f;
    float oa = sa + da * (1 - sa);
    // Both layers are transparent here: the pixel stays as it is, and the division below never
    // meets zero.
    if (oa <= 0) return;
    auto channel = [&](int i, float s) {
        float d = p[i] / 255.0f;
        p[i] = Byte((s * sa + d * da * (1 - sa)) / oa);
    };
    channel(0, c.r);
    channel(1, c.g);
    channel(2, c.b);
    p[3] = Byte(oa);
}

// Every pixel the rectangle touches gets full coverage, with no soft edges: x = 1.5 and w = 2 fill
// columns 1 to 3.
void Canvas::Rect(float x, float y, float w, float h, Rgba c) {
    for (int py = static_cast<int>(std::floor(y)); py < static_cast<int>(std::ceil(y + h)); ++py)
        for (int px = static_cast<int>(std::floor(x)); px < static_cast<int>(std::ceil(x + w)); ++px) Blend(px, py, c);
}

void Canvas::VerticalGradient(Rgba top, Rgba bottom) {
    for (int y = 0; y < image.height; ++y) {
        // Dividing by height - 1 puts the exact bottom colour in the last row; an image one row
        // high takes the top colour.
        Rgba c = Mix(top, bottom, image.height > 1 ? static_cast<float>(y) / (image.height - 1) : 0);
        for (int x = 0; x < image.width; ++x) Set(x, y, c);
    }
}

void Canvas::RadialGradient(float cx, float cy, float radius, Rgba inner, Rgba outer) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            // From the radius outwards the colour stays at outer, so the whole image is painted.
            Set(x, y, Mix(inner, outer, std::min(d, 1.0f)));
        }
}

void Canvas::Disc(float cx, float cy, float r, Rgba c) {
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // The edge fades over one pixel: full coverage at r - 0.5, half at r, none at r + 0.5.
            // The loops reach a pixel further out to take this in.
            float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            if (cover > 0) Blend(x, y, c, cover);
        }
}

// t is the whole thickness, half on each side of r: with r = 10 and t = 4 the band runs from 8 to
// 12.
void Canvas::Ring(float cx, float cy, float r, float t, Rgba c) {
    for (int y = static_cast<int>(cy - r - t); y <= static_cast<int>(cy + r + t); ++y)
        for (int x = static_cast<int>(cx - r - t); x <= static_cast<int>(cx + r + t); ++x) {
            float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r);
            float cover = std::clamp(t * 0.5f - d + 0.5f, 0.0f, 1.0f);
            if (cover > 0) Blend(x, y, c, cover);
        }
}

void Canvas::Polygon(const std::vector<float>& xy, Rgba c) {
    // Even-odd scanline fill with 4x vertical supersampling for soft edges.
    std::size_t n = xy.size() / 2;
    // xy holds x and y in turn, and the last point joins the first; fewer than three points
    // enclose nothing.
    if (n < 3) return;
    float minY = xy[1], maxY = xy[1];
    for (std::size_t i = 0; i < n; ++i) {
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    // Coverage of one row, gathered from its four sample lines and blended once. Blending a
    // quarter four times would leave an opaque colour at only about 68 percent.
    std::vector<float> cover(image.width);
    for (int y = std::max(0, static_cast<int>(minY)); y <= std::min(image.height - 1, static_cast<int>(maxY)); ++y) {
        std::fill(cover.begin(), cover.end(), 0.0f);
        for (int s = 0; s < 4; ++s) {
            float sy = y + (s + 0.5f) / 4;
            std::vector<float> xs;
            for (std::size_t i = 0; i < n; ++i) {
                float x0 = xy[2 * i], y0 = xy[2 * i + 1];
                float x1 = xy[2 * ((i + 1) % n)], y1 = xy[2 * ((i + 1) % n) + 1];
                // One end of the edge counts and the other does not, so a corner lying on the
                // sample line is not counted twice where the outline passes through it. Level
                // edges never match, which also keeps y1 - y0 from being zero.
                if ((y0 <= sy && y1 > sy) || (y1 <= sy && y0 > sy)) xs.push_back(x0 + (sy - y0) / (y1 - y0) * (x1 - x0));
            }
            std::sort(xs.begin(), xs.end());
            // Inside lies between crossings 0 and 1, 2 and 3, and so on. Adding 0.5 picks pixels
            // by their centres: a span from 2.3 to 5.6 covers pixels 2 to 5.
            for (std::size_t k = 0; k + 1 < xs.size(); k += 2)
                for (int x = std::max(0, static_cast<int>(xs[k] + 0.5f)); x < std::min(image.width, static_cast<int>(xs[k + 1] + 0.5f)); ++x)
                    cover[x] += 0.25f;
        }
        for (int x = 0; x < image.width; ++x)
            if (cover[x] > 0) Blend(x, y, c, cover[x]);
    }
}

void Canvas::Star(float cx, float cy, float outer, float inner, int points, Rgba c, float turn) {
    std::vector<float> xy;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top, since y grows downwards, and goes clockwise; turn is in radians. Five
        // points make ten corners 36 degrees apart, outer and inner in turn.
        float a = turn + kPi * i / points - kPi / 2;
        float r = i % 2 == 0 ? outer : inner;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
    Polygon(xy, c);
}

void Canvas::Line(float x0, float y0, float x1, float y1, float t, Rgba c) {
    float dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    if (len <= 0) return;
    // Half the thickness at right angles to the line: from (0, 0) to (10, 0) with t = 4 this is
    // (0, 2). The ends are cut square at the two points.
    float nx = -dy / len * t * 0.5f, ny = dx / len * t * 0.5f;
    Polygon({x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny}, c);
}

void Canvas::RoundRect(float x, float y, float w, float h, float r, Rgba c) {
    std::vector<float> xy;
    // Centres of the corner arcs, clockwise from the top right. The order must match the angles
    // below, where arc k starts at k * 90 - 90 degrees and takes seven points 15 degrees apart.
    const float corners[4][2] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 6; ++i) {
            float a = kPi / 2 * (k + i / 6.0f) - kPi / 2;
            xy.push_back(corners[k][0] + r * std::cos(a));
            xy.push_back(corners[k][1] + r * std::sin(a));
        }
    Polygon(xy, c);
}

void Canvas::TextAt(TextRaster& raster, const std::string& text, int x, int baseline, int size, Rgba c) {
    for (char ch : text) {
        // Each byte is one glyph code; the cast keeps bytes above 127 from turning negative.
        GlyphBitmap g = raster.Glyph(static_cast<unsigned char>(ch), size);
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                float cover = g.coverage[static_cast<std::size_t>(gy) * g.width + gx] / 255.0f;
                // g.top counts upwards from the baseline, while rows count downwards.
                if (cover > 0) Blend(x + g.left + gx, baseline - g.top + gy, c, cover);
            }
        x += g.advance;
    }
}

void Canvas::Text(TextRaster& raster, const std::string& text, float cx, float cy, int size, Rgba colour,
                  Rgba outlineColour, int outline, int maxWidth) {
    while (maxWidth > 0 && size > 6 && raster.Width(text, size) + 2 * outline > maxWidth) --size;
    int width = raster.Width(text, size);
    // With an ascender of 20 this is 15, and the baseline falls 7 pixels below cy, which centres
    // capitals on it.
    int asc = raster.Ascender(size) * 3 / 4;  // cap height, roughly
    int x = static_cast<int>(cx) - width / 2;
    int baseline = static_cast<int>(cy) + asc / 2;
    // The outline is the text repeated at offsets within a rough circle, drawn first so that the
    // letters end up on top. The + 1 keeps all nine offsets for an outline of 1; for 2 only the
    // four far corners drop out.
    if (outline > 0)
        for (int oy = -outline; oy <= outline; ++oy)
            for (int ox = -outline; ox <= outline; ++ox)
                if (ox * ox + oy * oy <= outline * outline + 1) TextAt(raster, text, x + ox, baseline + oy, size, outlineColour);
    TextAt(raster, text, x, baseline, size, colour);
}

}  // namespace content
