// The surface textures of the levels and object pieces: floors, walls, edges and the grounds far
// below the courses. Each repeats seamlessly and comes with its mip chain (Output::Texture).

#include "content/generator/Output.h"
#include "content/generator/Surface.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace content {

namespace {

constexpr float kPi = 3.14159265f;
// Side of each painted picture in pixels. Inside, InsideRounded and the painters use it to turn
// fractions into pixel distances, and Ruler fits its four numbers of 64 pixels each into it, so a
// change shifts joints, nails and rivets relative to the patterns.
constexpr int kSize = 256;

Rgba C(float r, float g, float b) { return {r, g, b, 1}; }
Rgba Scale(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Taking the floor rather than truncating keeps negative input in range too: -0.25 gives 0.75.
float Frac(float x) { return x - std::floor(x); }
float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// Smooth ramp from 0 at edge0 to 1 at edge1. The edges may be given in falling order, which the
// painters use for spots: Step(0.16, 0.1, x) is 1 up to 0.1 and 0 from 0.16 on. Equal edges would
// divide by zero.
float Step(float edge0, float edge1, float x) {
    float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// A brick or tile of a running bond: which one (row, column) and where in it (0..1 each way).
struct Brick {
    int row = 0, column = 0;
    float x = 0, y = 0;
    std::uint32_t id = 0;
};
// The place inside the brick is taken before the column is wrapped, so a brick cut by the right
// edge carries on at the left with the same id. With 2 columns, 4 rows and shift 0.5, the point
// (0.9, 0.3) lies in row 1, su is 2.3, x is 0.3, and column 2 wraps to 0, giving id 2. A shifted
// bond needs an even number of rows, or the first and last rows would not alternate across the
// edge. The row itself is not wrapped, so v must stay below 1.
Brick BrickAt(float u, float v, int columns, int rows, float shift) {
    Brick b;
    b.row = static_cast<int>(std::floor(v * rows));
    float su = u * columns + (b.row % 2 ? shift : 0);
    b.column = static_cast<int>(std::floor(su));
    b.x = su - b.column;
    b.y = v * rows - b.row;
    b.column = ((b.column % columns) + columns) % columns;
    b.id = static_cast<std::uint32_t>(b.row * columns + b.column);
    return b;
}
// How far inside a brick a point lies, in pixels, from its nearest edge.
float Inside(const Brick& b, int columns, int rows) {
    // Brick size in pixels: 4 columns make bricks 64 wide, so x = 0.25 lies 16 pixels from the
    // left edge.
    float w = float(kSize) / columns, h = float(kSize) / rows;
    return std::min({b.x * w, (1 - b.x) * w, b.y * h, (1 - b.y) * h});
}
// Inside, with rounded corners of radius r pixels.
float InsideRounded(const Brick& b, int columns, int rows, float r) {
    float w = float(kSize) / columns, h = float(kSize) / rows;
    float px = std::min(b.x * w, (1 - b.x) * w), py = std::min(b.y * h, (1 - b.y) * h);
    // Within r of both edges the distance is measured from the arc around the corner's centre. It
    // turns negative outside the arc: with r = 10 and px = py = 2 it is 10 - 11.3 = -1.3, which a
    // Step starting at 0 or above treats as joint.
    if (px < r && py < r) return r - std::hypot(r - px, r - py);
    return std::min(px, py);
}

// Wood grain along u: rings stretched along the board, warped by noise.
float Grain(float u, float v, std::uint32_t seed, int along = 2, int across = 24) {
    // The warp moves the rings by up to six ring widths. Both it and the noise in the next line
    // wrap, so a whole number for across is all the sine needs to meet itself at the top and
    // bottom edges. The result lies in 0..1.
    float warp = WrapFbm(u, v, 4, 3, seed) * 6;
    return 0.5f + 0.5f * std::sin((v * across + warp) * 2 * kPi + WrapNoise(u, v, along, seed + 3) * 4);
}

using Painter = std::function<void(float, float, Rgba&, float&)>;

// Runs a painter over a fresh Surface and returns its picture. Heights start at 0 and matter only
// to Emboss, so painters passed an emboss of 0 can leave their height argument alone.
Image Paint(const Painter& painter, float emboss) {
    Surface s(kSize);
    s.Paint(painter);
    if (emboss > 0) s.Emboss(emboss);
    return s.Picture();
}

// ---- the courses' floors and walls ----

Image Paving() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            Brick b = BrickAt(u, v, 2, 4, 0.5f);
            float inside = InsideRounded(b, 2, 4, 10);
            float tone = Random01(b.id, 11);
            Rgba stone = tone < 0.5f ? C(1.0f, 0.6f, 0.74f) : C(1.0f, 0.88f, 0.84f);
            // The tone that chose between the two stone colours is used again for a small
            // brightness shift of at most 0.025 either way, so stones of one colour still differ.
            stone = Scale(stone, 0.9f + 0.2f * WrapFbm(u, v, 16, 3, 5) + 0.05f * (tone - 0.5f));
            Rgba joint = Mix(C(0.45f, 0.62f, 0.35f), C(0.6f, 0.55f, 0.5f), WrapNoise(u, v, 32, 9));
            float t = Step(1.0f, 3.5f, inside);
            c = Mix(joint, stone, t);
            // The height climbs over 8 pixels while the colour has changed fully after 3.5, so the
            // embossed bevel reaches onto the stone beyond the joint. The fine noise adds grit to
            // the lighting.
            h = Step(0.0f, 8.0f, inside) + 0.15f * WrapNoise(u, v, 64, 3);
        },
        2.5f);
}

Image Grass() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            float patch = WrapFbm(u, v, 4, 4, 21);
            float blades = WrapNoise(u, v, 128, 22);
            // Stretches the noise around its middle: 0.5 stays 0.5, while values below about 0.115
            // or above about 0.885 reach a pure dark or light green.
            c = Mix(C(0.2f, 0.45f, 0.13f), C(0.45f, 0.72f, 0.22f), Clamp01(patch * 1.3f - 0.15f));
            c = Scale(c, 0.8f + 0.35f * blades);
            CellHit f = WrapCells(u, v, 16, 23, 0.9f);
            // About a fifth of the 16 pixel cells carry a flower, with a radius of 0.16 cells or
            // roughly 2.5 pixels.
            if (f.random < 0.22f && f.nearest < 0.16f) {
                const Rgba petals[3] = {C(1, 0.55f, 0.75f), C(1, 1, 0.95f), C(1, 0.85f, 0.2f)};
                // The cell's random value is below 0.22 here, so times 13 it stays under 2.86 and
                // picks index 0, 1 or 2. One cell therefore has one petal colour throughout.
                c = Mix(c, petals[static_cast<int>(f.random * 13) % 3], Step(0.16f, 0.1f, f.nearest));
            }
            h = blades * 0.5f + patch;
        },
        1.5f);
}

Image Earth() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            // Six whole periods down the picture plus a wrapping warp keep the layers seamless at
            // the top and bottom edges.
            float band = 0.5f + 0.5f * std::sin((v * 6 + WrapFbm(u, v, 4, 3, 31) * 1.5f) * 2 * kPi);
            c = Mix(C(0.32f, 0.2f, 0.12f), C(0.5f, 0.34f, 0.2f), band * 0.6f + 0.4f * WrapFbm(u, v, 16, 3, 32));
            CellHit p = WrapCells(u, v, 10, 33);
            // A pebble takes about a third of the cells and reaches 0.28 of a 25.6 pixel cell,
            // some 7 pixels, from its centre. The falling Step softens its rim.
            if (p.random < 0.35f && p.nearest < 0.28f) c = Mix(c, Scale(C(0.55f, 0.52f, 0.5f), 0.8f + 0.4f * p.random), Step(0.28f, 0.2f, p.nearest));
            // The pebble's height falls off gradually from its centre, unlike its nearly flat
            // colour, so the embossing makes it look rounded.
            h = band * 0.4f + (p.random < 0.35f ? Step(0.3f, 0.0f, p.nearest) : 0);
        },
        2.0f);
}

Image Terracotta() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            Brick b = BrickAt(u, v, 4, 4, 0);
            float inside = Inside(b, 4, 4);
            float tone = Random01(b.id, 41);
            Rgba tile = Mix(C(0.85f, 0.42f, 0.18f), C(0.95f, 0.6f, 0.3f), tone);
            tile = Scale(tile, 0.88f + 0.22f * WrapFbm(u, v, 16, 4, 42));
            c = Mix(C(0.9f, 0.82f, 0.66f), tile, Step(1.5f, 3.0f, inside));
            h = Step(0.0f, 6.0f, inside);
        },
        2.0f);
}

Image Sandstone() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            float warp = WrapFbm(u, v, 4, 3, 51) * 1.2f;
            float layer = Frac(v * 8 + warp);
            // The sine runs through one full period per layer, so the colour does not jump where
            // layer falls from 1 back to 0. The visible break between layers comes from the height
            // below.
            c = Mix(C(0.86f, 0.62f, 0.36f), C(0.96f, 0.8f, 0.55f), 0.5f + 0.5f * std::sin(layer * 2 * kPi));
            c = Scale(c, 0.9f + 0.2f * WrapNoise(u, v, 64, 52));
            // The first 8 percent of each layer drops to height 0 and becomes a groove, about 2.6
            // of the layer's 32 pixels before the warp bends it.
            h = layer < 0.08f ? 0.0f : 0.6f + 0.2f * WrapNoise(u, v, 32, 53);
        },
        2.0f);
}

Image Water() {
    return Paint(
        [](float u, float v, Rgba& c, float&) {
            // Folds the noise at its middle: 0.5 becomes 1, and both 0 and 1 become 0. The lines
            // where the noise crosses 0.5 turn into a web of ridges, which the power then thins:
            // 0.9 gives 0.53, but 0.7 only 0.12.
            float ridge = 1 - std::fabs(WrapFbm(u, v, 6, 4, 61) * 2 - 1);
            float ripple = std::pow(ridge, 6.0f);
            c = Mix(C(0.1f, 0.35f, 0.6f), C(0.2f, 0.55f, 0.8f), WrapFbm(u, v, 3, 3, 62));
            c = Mix(c, C(0.75f, 0.92f, 1), ripple * 0.8f);
        },
        0);
}

Image Slate() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            CellHit s = WrapCells(u, v, 5, 71, 0.7f);
            // Both distances are equal on the border between two cells, so their difference is 0
            // there and grows inwards. The cell painters use it as the distance from a crack or
            // joint.
            float edge = s.second - s.nearest;
            Rgba rock = Mix(C(0.32f, 0.4f, 0.55f), C(0.5f, 0.58f, 0.7f), s.random);
            // Any slant works as long as u and v have whole-number factors; 3 and 9 tilt the
            // layers and still close at the picture's edges.
            float layers = 0.5f + 0.5f * std::sin((u * 3 + v * 9 + WrapFbm(u, v, 8, 3, 72) * 3) * 2 * kPi);
            rock = Scale(rock, 0.85f + 0.15f * layers + 0.1f * WrapNoise(u, v, 64, 73));
            c = Mix(C(0.12f, 0.14f, 0.2f), rock, Step(0.02f, 0.07f, edge));
            h = Step(0.0f, 0.15f, edge) + 0.2f * layers;
        },
        2.2f);
}

Image CanyonRock() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            float warp = WrapFbm(u, v, 4, 3, 81);
            float band = Frac(v * 5 + warp * 0.6f);
            const Rgba bands[4] = {C(0.45f, 0.45f, 0.58f), C(0.62f, 0.5f, 0.5f), C(0.38f, 0.4f, 0.52f), C(0.7f, 0.6f, 0.55f)};
            // The band value is split into four strips. At 0.475 it scales to 1.9, which is strip
            // 1 at 0.9 of its depth, and the Step in the next line makes that an even mix with
            // strip 2. The remainder leads the last strip back to the first, so successive repeats
            // join without a break.
            int i = static_cast<int>(band * 4) % 4;
            c = Mix(bands[i], bands[(i + 1) % 4], Step(0.8f, 1.0f, Frac(band * 4)));
            float grit = WrapFbm(u, v, 32, 2, 82);
            c = Scale(c, 0.85f + 0.2f * grit);
            h = band + 0.2f * grit;
        },
        2.5f);
}

Image Planks() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            constexpr int kRows = 8;
            // Paint passes pixel centres, so v lies strictly between 0 and 1 and the truncated row
            // stays in 0..7.
            int row = static_cast<int>(v * kRows);
            float y = v * kRows - row;
            // Each row begins at its own random offset, so the butt joints do not line up from row
            // to row. Since along is a fraction, a plank runs on across the picture's side edge.
            float start = Random01(static_cast<std::uint32_t>(row), 91);
            float along = Frac(u + start);
            float joint = std::min(along, 1 - along) * kSize;
            float tone = Random01(static_cast<std::uint32_t>(row) * 7 + (along < 0.5f ? 0 : 1), 92);
            Rgba wood = Mix(C(0.38f, 0.32f, 0.2f), C(0.58f, 0.48f, 0.3f), tone);
            wood = Mix(wood, C(0.3f, 0.36f, 0.2f), 0.3f * WrapFbm(u, v, 8, 3, 93));  // moss and damp
            wood = Scale(wood, 0.8f + 0.3f * Grain(u, v, 94 + row, 2, 40));
            float gap = std::min(y, 1 - y) * kSize / kRows;
            // Nails sit at mid-height of the plank, 4 percent of the picture or about 10 pixels to
            // either side of the butt joint. Both offsets are in pixels, which keeps the heads
            // round.
            float nail = std::min(std::hypot((along - 0.04f) * kSize, (y - 0.5f) * kSize / kRows),
                                  std::hypot((0.96f - along) * kSize, (y - 0.5f) * kSize / kRows));
            // The nearer of the two edges decides, so the gaps between rows and the butt joints
            // share one dark line and one bevel.
            c = Mix(C(0.08f, 0.07f, 0.05f), wood, Step(0.8f, 2.0f, std::min(gap, joint)));
            if (nail < 2.2f) c = Mix(c, C(0.2f, 0.2f, 0.22f), Step(2.2f, 1.0f, nail));
            h = Step(0.0f, 3.0f, std::min(gap, joint)) + 0.1f * Grain(u, v, 94 + row, 2, 40);
        },
        2.0f);
}

Image Bark() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            float ridge = 1 - std::fabs(WrapFbm(u * 1, v * 1, 12, 3, 101) * 2 - 1);
            // The absolute sine repeats every half turn, giving ten furrows across the width. The
            // square root lifts low values, 0.25 to 0.5, so the dark furrows are narrow and the
            // ridges broad.
            float furrow = std::pow(std::fabs(std::sin((u * 10 + WrapFbm(u, v, 4, 3, 102) * 2) * kPi)), 0.5f);
            c = Mix(C(0.16f, 0.11f, 0.07f), C(0.42f, 0.3f, 0.18f), furrow * 0.7f + ridge * 0.3f);
            h = furrow;
        },
        2.5f);
}

Image Swamp() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            float sheen = WrapFbm(u, v, 3, 4, 111);
            // The cube holds most of the surface near black: a sheen of 0.5 gives 0.2, and only
            // the noise's peaks shine.
            c = Mix(C(0.04f, 0.035f, 0.03f), C(0.2f, 0.16f, 0.2f), std::pow(sheen, 3.0f) * 1.6f);
            float algae = WrapFbm(u, v, 6, 4, 112);
            c = Mix(c, Mix(C(0.18f, 0.28f, 0.08f), C(0.32f, 0.42f, 0.12f), WrapNoise(u, v, 64, 113)), Step(0.55f, 0.62f, algae));
            CellHit b = WrapCells(u, v, 12, 114);
            // Distance from a circle around the cell's centre, not from the centre itself, so a
            // bubble is drawn as an outline. Its radius grows with the cell's random value, from
            // 0.09 to about 0.16 cells for the cells used.
            float ring = std::fabs(b.nearest - 0.18f * (0.5f + b.random));
            // Bubbles stop at 0.55, exactly where the algae colour begins to fade in, so none is
            // drawn over the algae.
            if (b.random < 0.4f && algae < 0.55f) c = Mix(c, C(0.3f, 0.26f, 0.24f), Step(0.04f, 0.0f, ring));
            // The height has just two levels, so the embossing marks only the algae's outline.
            h = algae > 0.6f ? 1.0f : 0.0f;
        },
        1.2f);
}

Image Flagstone() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            CellHit s = WrapCells(u, v, 4, 121, 0.65f);
            float edge = s.second - s.nearest;
            Rgba stone = Mix(C(0.78f, 0.68f, 0.48f), C(0.92f, 0.84f, 0.62f), s.random);
            stone = Scale(stone, 0.82f + 0.25f * WrapFbm(u, v, 16, 4, 122));
            float chip = WrapNoise(u, v, 48, 123);
            // The noise moves the start of the ramp between 0.03 and 0.06, which makes the joint
            // ragged. It stays below the ramp's end at 0.09, as Step needs its two edges to
            // differ.
            c = Mix(C(0.35f, 0.3f, 0.24f), stone, Step(0.03f + 0.03f * chip, 0.09f, edge));
            h = Step(0.0f, 0.25f, edge) * 0.8f + 0.2f * chip;
        },
        3.0f);
}

Image CastleWall() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            Brick b = BrickAt(u, v, 3, 6, 0.5f);
            // Taking off up to 2 pixels of noise roughens the outline of the blocks. The value may
            // fall below 0, which the Steps below read as mortar.
            float inside = Inside(b, 3, 6) - 2.0f * WrapNoise(u, v, 64, 131);
            Rgba stone = Mix(C(0.62f, 0.58f, 0.5f), C(0.8f, 0.75f, 0.64f), Random01(b.id, 132));
            stone = Scale(stone, 0.82f + 0.25f * WrapFbm(u, v, 16, 4, 133));
            c = Mix(C(0.3f, 0.28f, 0.25f), stone, Step(1.0f, 3.0f, inside));
            h = Step(0.0f, 10.0f, inside);
        },
        2.5f);
}

Image RoofTiles() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            Brick b = BrickAt(u, v, 8, 8, 0.5f);
            float dx = b.x - 0.5f, dy = b.y;
            // The distance is measured from a point in the upper part of the tile, with the width
            // stretched. At the sides it passes 0.78 from y of about 0.7, in the middle only from
            // 0.98, so the darkened area leaves a rounded lower end.
            float scallop = std::hypot(dx * 1.2f, dy - 0.2f);
            float tone = Random01(b.id, 141);
            Rgba tile = Mix(C(0.6f, 0.16f, 0.1f), C(0.8f, 0.3f, 0.15f), tone);
            c = Scale(tile, 0.55f + 0.6f * b.y);
            if (scallop > 0.78f) c = Scale(c, 0.6f);
            // The height rises down the tile and drops to 0 at the next row, and that step gives
            // the embossing an edge under every course of tiles.
            h = b.y;
        },
        1.5f);
}

Image Fields() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            CellHit f = WrapCells(u, v, 5, 151, 0.9f);
            const Rgba crops[5] = {C(0.35f, 0.6f, 0.2f), C(0.85f, 0.75f, 0.3f), C(0.5f, 0.38f, 0.22f), C(0.25f, 0.5f, 0.18f),
                                   C(0.65f, 0.7f, 0.3f)};
            // Random01 can return exactly 1, which would give index 5; the remainder sends it back
            // to 0.
            int kind = static_cast<int>(f.random * 5) % 5;
            Rgba crop = crops[kind];
            // A factor of 64 pi makes 32 whole furrows across the picture, so they close at the
            // edges. Odd kinds slant one way and even kinds the other, which sets many
            // neighbouring fields apart.
            float rows = 0.5f + 0.5f * std::sin((u + v * (kind % 2 ? 1 : -1)) * 64 * kPi);
            c = Scale(crop, 0.85f + 0.15f * rows + 0.1f * WrapNoise(u, v, 32, 152));
            float hedge = f.second - f.nearest;
            c = Mix(C(0.12f, 0.3f, 0.1f), c, Step(0.03f, 0.08f, hedge));
            h = hedge < 0.06f ? 1.0f : 0.2f * rows;
        },
        1.0f);
}

Image Cliff() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            float ridged = 1 - std::fabs(WrapFbm(u, v, 4, 5, 161) * 2 - 1);
            CellHit k = WrapCells(u, v, 6, 162, 0.9f);
            // The value is 0 on a crack and 1 from 0.06 cells away, so it can both darken the
            // colour by a quarter and cut into the height.
            float crack = Step(0.0f, 0.06f, k.second - k.nearest);
            c = Mix(C(0.3f, 0.24f, 0.38f), C(0.6f, 0.52f, 0.68f), ridged);
            c = Scale(c, 0.75f + 0.25f * crack);
            h = ridged + 0.5f * crack;
        },
        3.0f);
}

Image LedgeStone() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            CellHit s = WrapCells(u, v, 3, 171, 0.6f);
            float edge = s.second - s.nearest;
            Rgba stone = Mix(C(0.6f, 0.52f, 0.72f), C(0.78f, 0.72f, 0.86f), s.random);
            stone = Scale(stone, 0.85f + 0.2f * WrapFbm(u, v, 16, 4, 172));
            float moss = WrapFbm(u, v, 8, 3, 173);
            // Moss replaces at most 70 percent of the colour, so the stone's grain still shows
            // through it.
            stone = Mix(stone, C(0.42f, 0.55f, 0.3f), Step(0.62f, 0.7f, moss) * 0.7f);
            c = Mix(C(0.22f, 0.18f, 0.28f), stone, Step(0.02f, 0.06f, edge));
            // A second, finer lattice scatters bright specks: 12 percent of its cells have one,
            // with a radius of 0.12 cells or about 1.3 pixels. They are drawn after the joints and
            // may lie over them.
            CellHit g = WrapCells(u, v, 24, 174);
            if (g.random < 0.12f && g.nearest < 0.12f) c = Mix(c, C(0.95f, 0.8f, 1), Step(0.12f, 0.04f, g.nearest));
            h = Step(0.0f, 0.2f, edge);
        },
        2.5f);
}

Image Workbench() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            constexpr int kRows = 4;
            int row = static_cast<int>(v * kRows);
            float y = v * kRows - row;
            Rgba wood = Mix(C(0.78f, 0.6f, 0.38f), C(0.9f, 0.74f, 0.5f), Random01(static_cast<std::uint32_t>(row), 181));
            // Adding the row to the seed gives every board its own grain; the jump between two
            // seeds falls in the dark gap between the boards.
            wood = Scale(wood, 0.85f + 0.2f * Grain(u, v, 182 + row, 1, 18));
            float stain = WrapFbm(u, v, 5, 4, 183);
            wood = Mix(wood, C(0.45f, 0.32f, 0.2f), Step(0.62f, 0.75f, stain) * 0.6f);
            // scratches: thin dark lines at a few slants
            for (int k = 0; k < 3; ++k) {
                float line = Frac(u * (2 + k) + v * (5 - k) * 0.5f + Random01(static_cast<std::uint32_t>(k), 184));
                if (line < 0.004f && WrapNoise(u, v, 8, 185 + k) > 0.55f) wood = Scale(wood, 0.7f);
            }
            float gap = std::min(y, 1 - y) * kSize / kRows;
            c = Mix(C(0.2f, 0.14f, 0.08f), wood, Step(0.8f, 2.0f, gap));
            h = Step(0.0f, 3.0f, gap);
        },
        1.5f);
}

Image TreadPlate() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            c = Scale(C(0.62f, 0.64f, 0.68f), 0.85f + 0.2f * WrapNoise(u * 1, v, 128, 191));
            // raised lozenges in a staggered grid, alternating in slant
            Brick b = BrickAt(u, v, 8, 8, 0.5f);
            float dx = b.x - 0.5f, dy = b.y - 0.5f;
            float slant = (b.row + b.column) % 2 ? 1.0f : -1.0f;
            // Turns the offset from the cell's centre by 45 degrees. The sign of slant swaps the
            // two axes, so the long one leans the other way in the next cell.
            float a = (dx + slant * dy) * 0.707f, d = (dx - slant * dy) * 0.707f;
            // The sum is 1 on a rhombus with half-diagonals of 0.38 and 0.09 cells, about 12 and 3
            // pixels. The height ramp lies on both sides of that outline.
            float lozenge = std::fabs(a) / 0.38f + std::fabs(d) / 0.09f;
            h = Step(1.2f, 0.8f, lozenge);
            c = Scale(c, 1 + 0.15f * h);
        },
        4.0f);
}

Image Hazard() {
    return Paint(
        [](float u, float v, Rgba& c, float&) {
            // Equal whole factors for u and v give stripes at 45 degrees that meet at every edge,
            // four pairs along each side.
            float stripe = Frac((u + v) * 4);
            c = stripe < 0.5f ? C(0.95f, 0.78f, 0.1f) : C(0.1f, 0.1f, 0.1f);
            c = Mix(c, C(0.5f, 0.48f, 0.45f), Step(0.7f, 0.85f, WrapFbm(u, v, 8, 4, 201)) * 0.6f);
        },
        0);
}

Image Concrete() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            c = Scale(C(0.55f, 0.55f, 0.53f), 0.8f + 0.25f * WrapFbm(u, v, 8, 5, 211));
            if (WrapNoise(u, v, 200, 212) > 0.82f) c = Scale(c, 0.8f);
            float oil = WrapFbm(u, v, 3, 4, 213);
            c = Mix(c, C(0.2f, 0.2f, 0.22f), Step(0.66f, 0.72f, oil) * 0.7f);
            float lineU = std::min(Frac(u * 2), 1 - Frac(u * 2)) * kSize / 2, lineV = std::min(Frac(v * 2), 1 - Frac(v * 2)) * kSize / 2;
            if (std::min(lineU, lineV) < 3) c = Mix(c, C(0.9f, 0.75f, 0.15f), 0.85f);
            CellHit k = WrapCells(u, v, 4, 214);
            if (k.second - k.nearest < 0.012f) c = Scale(c, 0.6f);
            h = 0;
        },
        0);
}

Image OpArt() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            Brick b = BrickAt(u, v, 4, 4, 0);
            float x = b.x - 0.5f, y = b.y - 0.5f;
            bool round = (b.row + b.column) % 2 == 1;
            // Both shapes are scaled so that r runs from 0 to about 1: circles reach it at the
            // cell's corners, squares along the whole side. The light border above 0.96 therefore
            // frames the square cells but only touches the corners of the round ones.
            float r = round ? std::hypot(x, y) * 1.41f : std::max(std::fabs(x), std::fabs(y)) * 2;
            int ring = static_cast<int>(r * 6);
            // Adding the cell's parity swaps the two colours between neighbouring cells, so their
            // centres alternate between light and dark.
            bool light = (ring + b.row + b.column) % 2 == 0;
            c = light ? C(1, 0.55f, 0.12f) : C(0.22f, 0.06f, 0.32f);
            if (r > 0.96f) c = C(0.95f, 0.9f, 1);
            h = light ? 1.0f : 0.0f;
        },
        0.6f);
}

Image OddWall() {
    return Paint(
        [](float u, float v, Rgba& c, float&) {
            c = Mix(C(0.3f, 0.1f, 0.45f), C(0.45f, 0.15f, 0.6f), WrapFbm(u, v, 4, 3, 231));
            // chevrons pointing along -u, two rows
            float y = Frac(v * 2) - 0.5f, x = Frac(u * 4 + std::fabs(y) * 1.2f);
            if (x < 0.25f && std::fabs(y) < 0.4f) c = C(1, 0.6f, 0.15f);
            float seam = std::min(Frac(v * 2), 1 - Frac(v * 2));
            if (seam < 0.02f) c = C(1, 0.35f, 0.8f);
        },
        0);
}

Image OddVoid() {
    return Paint(
        [](float u, float v, Rgba& c, float&) {
            c = Mix(C(0.1f, 0.02f, 0.18f), C(0.25f, 0.06f, 0.35f), WrapFbm(u, v, 3, 4, 241));
            float gu = std::min(Frac(u * 8), 1 - Frac(u * 8)), gv = std::min(Frac(v * 8), 1 - Frac(v * 8));
            // The nearer of the two grid lines counts, so crossings are no brighter than the
            // lines. The glow reaches 0.06 cells, just under 2 pixels, to each side.
            c = Mix(c, C(1, 0.3f, 0.85f), Step(0.06f, 0.0f, std::min(gu, gv)) * 0.8f);
            CellHit s = WrapCells(u, v, 20, 242);
            if (s.random < 0.3f) c = Mix(c, C(1, 0.95f, 0.7f), Step(0.08f, 0.0f, s.nearest));
        },
        0);
}

Image SteelPanel() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            Brick b = BrickAt(u, v, 2, 2, 0);
            float inside = Inside(b, 2, 2);
            float brushed = WrapNoise(u, v * 1, 256, 251) * 0.5f + WrapNoise(u, v, 64, 252) * 0.5f;
            Rgba steel = Mix(C(0.55f, 0.68f, 0.72f), C(0.75f, 0.86f, 0.88f), 0.4f * Random01(b.id, 253) + 0.6f * brushed);
            c = Mix(C(0.2f, 0.26f, 0.3f), steel, Step(1.0f, 2.5f, inside));
            float bx = std::min(b.x, 1 - b.x) * kSize / 2, by = std::min(b.y, 1 - b.y) * kSize / 2;
            // Both distances are measured from the nearest side of the panel, so the single point
            // (10, 10) puts a rivet in all four corners. The halves of kSize match the 2 by 2
            // layout of 128 pixel panels.
            float rivet = std::hypot(bx - 10, by - 10);
            h = Step(0.0f, 3.0f, inside) + Step(4.0f, 2.0f, rivet);
            // The rivet is shaded along its vertical offset: 2 pixels further from the panel's
            // edge than its centre gives a factor of 1, 2 pixels nearer gives 0.6.
            if (rivet < 4) c = Scale(C(0.8f, 0.9f, 0.92f), 0.8f + 0.1f * (by - 10));
        },
        3.0f);
}

Image Grate() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            float gu = std::min(Frac(u * 16), 1 - Frac(u * 16)), gv = std::min(Frac(v * 16), 1 - Frac(v * 16));
            float bar = std::min(gu, gv);
            // The distance is a fraction of a 16 pixel mesh, so 0.12 on both sides of a grid line
            // makes bars just under 4 pixels wide.
            c = bar < 0.12f ? Scale(C(0.45f, 0.5f, 0.55f), 0.85f + 0.3f * WrapNoise(u, v, 64, 261)) : C(0.05f, 0.06f, 0.08f);
            c = Mix(c, C(0.5f, 0.3f, 0.15f), Step(0.6f, 0.75f, WrapFbm(u, v, 4, 4, 262)) * 0.4f);
            h = bar < 0.12f ? 1.0f : 0.0f;
        },
        2.0f);
}

Image GlazedTile(Rgba dark, Rgba light) {
    return Paint(
        [=](float u, float v, Rgba& c, float& h) {
            // The whole picture is one tile, so the distance is taken to the picture's own border.
            // Each repeat brings its own half of the pale joint.
            float edge = std::min({u, 1 - u, v, 1 - v}) * kSize;
            Rgba glaze = Mix(dark, light, WrapFbm(u, v, 4, 3, 271));
            float gloss = Step(0.55f, 0.1f, std::hypot(u - 0.3f, v - 0.28f));
            glaze = Mix(glaze, C(0.9f, 1, 0.85f), gloss * 0.45f);
            float crackle = WrapCells(u, v, 7, 272).second - WrapCells(u, v, 7, 272).nearest;
            if (crackle < 0.015f) glaze = Scale(glaze, 0.88f);
            c = Mix(C(0.93f, 0.95f, 0.88f), glaze, Step(7.0f, 11.0f, edge));
            // The height starts to rise inside the joint's colour change and goes on to 24 pixels,
            // which gives the glaze a soft pillowed edge.
            h = Step(9.0f, 24.0f, edge);
        },
        3.0f);
}

Image Waves() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            // Four crests down the picture, swayed by two full swings across it; the whole numbers
            // keep both directions seamless. The result runs from -1 to 1, so it is shifted to
            // 0..1 for the colour mix and used as it is for the height.
            float wave = std::sin((v * 4 + 0.12f * std::sin(u * 2 * kPi * 2) + 0.05f * WrapNoise(u, v, 8, 281)) * 2 * kPi);
            c = Mix(C(0.05f, 0.45f, 0.5f), C(0.3f, 0.8f, 0.7f), 0.5f + 0.5f * wave);
            c = Mix(c, C(0.95f, 1, 0.95f), Step(0.85f, 0.97f, wave) * 0.9f);
            h = wave;
        },
        1.5f);
}

Image Sea() {
    return Paint(
        [](float u, float v, Rgba& c, float&) {
            float swell = WrapFbm(u, v, 4, 4, 291);
            // Folded noise as in Water, but the eighth power leaves thinner foam: 0.9 still gives
            // 0.43, while 0.7 gives about 0.06.
            float crest = std::pow(1 - std::fabs(WrapFbm(u, v, 8, 3, 292) * 2 - 1), 8.0f);
            c = Mix(C(0.05f, 0.3f, 0.42f), C(0.12f, 0.5f, 0.55f), swell);
            c = Mix(c, C(0.9f, 0.98f, 1), crest * 0.85f);
        },
        0);
}

Image Marble() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            Brick b = BrickAt(u, v, 2, 2, 0);
            // The slab's id goes into the seed, so veins do not run on from one slab to the next;
            // the joints cover the break.
            float turbulence = WrapFbm(u, v, 4, 5, 301 + b.id);
            // The fourth root pulls the sine towards 1, 0.1 becoming 0.56, so dark veins appear
            // only close to its zeros. The absolute value lets odd factors such as 3 wrap as well.
            float vein = std::pow(std::fabs(std::sin((u * 2 + v * 3 + turbulence * 5) * kPi)), 0.25f);
            c = Mix(C(0.6f, 0.66f, 0.78f), C(0.97f, 0.97f, 0.99f), vein);
            float inside = Inside(b, 2, 2);
            c = Mix(C(0.75f, 0.78f, 0.85f), c, Step(0.5f, 1.5f, inside));
            h = Step(0.0f, 2.0f, inside);
        },
        1.5f);
}

Image CloudLayer() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            float puff = WrapFbm(u, v, 4, 5, 311);
            float cover = Step(0.38f, 0.62f, puff);
            c = Mix(C(0.5f, 0.68f, 0.92f), C(1, 1, 1), cover);
            // The raw noise, not the clipped cover, is the height, so the inside of a cloud and
            // the blue gaps still get shading.
            h = puff;
        },
        5.0f);
}

Image Gold() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            float brushed = WrapNoise(u, v, 256, 321) * 0.4f + WrapNoise(u, v, 32, 322) * 0.6f;
            float band = 0.5f + 0.5f * std::sin((v * 2 + brushed * 0.2f) * 2 * kPi);
            c = Mix(C(0.62f, 0.42f, 0.1f), C(1, 0.85f, 0.42f), band * 0.7f + brushed * 0.3f);
            c = Mix(c, C(1, 0.97f, 0.8f), Step(0.9f, 1.0f, band) * 0.6f);
            h = band;
        },
        1.0f);
}

Image DarkMarble() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            Brick b = BrickAt(u, v, 2, 2, 0);
            float turbulence = WrapFbm(u, v, 4, 5, 331 + b.id);
            // The very small exponent lifts 0.1 to 0.76, so gold shows only as hairlines at the
            // sine's zeros and the dark stone fills the rest.
            float vein = std::pow(std::fabs(std::sin((u * 3 - v * 2 + turbulence * 6) * kPi)), 0.12f);
            c = Mix(C(0.95f, 0.75f, 0.3f), Mix(C(0.08f, 0.05f, 0.15f), C(0.2f, 0.12f, 0.28f), turbulence), vein);
            float inside = Inside(b, 2, 2);
            c = Mix(C(0.95f, 0.78f, 0.3f), c, Step(1.0f, 2.5f, inside));
            h = Step(0.0f, 3.0f, inside);
        },
        1.5f);
}

// ---- object pieces ----

// A turntable's spiral, drawn once over its round top.
Image Swirl() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            float x = u - 0.5f, y = v - 0.5f, r = std::hypot(x, y) * 2;
            // Three arms per turn: where the angle jumps from pi to -pi the term changes by the
            // whole number 3, which Frac removes, so there is no seam. The radius term twists each
            // arm by 2.2 periods on its way to the rim.
            float arm = Frac(std::atan2(y, x) / (2 * kPi) * 3 + r * 2.2f);
            c = arm < 0.5f ? C(1, 0.85f, 0.15f) : C(0.2f, 0.65f, 0.25f);
            c = Mix(c, C(0.95f, 0.95f, 0.8f), Step(0.12f, 0.0f, r));
            if (r > 0.96f) c = C(0.35f, 0.25f, 0.12f);
            h = arm < 0.5f ? 1.0f : 0.0f;
        },
        1.0f);
}


Image Wood() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            constexpr int kRows = 4;
            int row = static_cast<int>(v * kRows);
            float y = v * kRows - row;
            Rgba wood = Mix(C(0.5f, 0.32f, 0.16f), C(0.68f, 0.46f, 0.24f), Random01(static_cast<std::uint32_t>(row), 341));
            wood = Scale(wood, 0.8f + 0.3f * Grain(u, v, 342 + row, 2, 20));
            float gap = std::min(y, 1 - y) * kSize / kRows;
            c = Mix(C(0.18f, 0.1f, 0.05f), wood, Step(0.8f, 2.0f, gap));
            h = Step(0.0f, 3.0f, gap);
        },
        1.5f);
}

Image Metal() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            Brick b = BrickAt(u, v, 2, 2, 0);
            float inside = Inside(b, 2, 2);
            c = Mix(C(0.5f, 0.52f, 0.58f), C(0.8f, 0.82f, 0.86f), 0.6f * WrapNoise(u, v, 128, 351) + 0.4f * (1 - b.y));
            c = Mix(C(0.25f, 0.26f, 0.3f), c, Step(1.0f, 2.0f, inside));
            float bx = std::min(b.x, 1 - b.x) * kSize / 2, by = std::min(b.y, 1 - b.y) * kSize / 2;
            // Bolts sit 12 pixels in from both sides of each panel's corners. Their height is
            // added to the plate's own, so they stand above it and get a lit and a shaded side.
            h = Step(0.0f, 2.0f, inside) + Step(5.0f, 3.0f, std::hypot(bx - 12, by - 12));
        },
        3.0f);
}

Image Tar() {
    return Paint(
        [](float u, float v, Rgba& c, float& h) {
            float sheen = WrapFbm(u, v, 4, 4, 361);
            c = Mix(C(0.05f, 0.04f, 0.035f), C(0.3f, 0.26f, 0.3f), std::pow(sheen, 4.0f) * 2.2f);
            CellHit b = WrapCells(u, v, 6, 362);
            // Only cells below 0.5 are drawn, so the rings' radii run from 0.15 to 0.275 cells,
            // about 6 to 12 pixels.
            float ring = std::fabs(b.nearest - 0.25f * (0.6f + b.random));
            if (b.random < 0.5f) c = Mix(c, C(0.35f, 0.3f, 0.28f), Step(0.05f, 0.0f, ring));
            h = sheen;
        },
        1.5f);
}

// Half the size, each pixel the average of four: for the small pieces' textures, which the
// loading screen loads among its items and which are never seen large.
Image Halved(const Image& in) {
    // The integer halves drop the last row or column of an odd-sized picture. Adding 2 before
    // dividing by 4 rounds to the nearest: 10, 10, 11 and 11 sum to 42 and give 11.
    Image out(in.width / 2, in.height / 2);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int k = 0; k < 4; ++k)
                out.At(x, y)[k] = static_cast<std::uint8_t>(
                    (in.At(2 * x, 2 * y)[k] + in.At(2 * x + 1, 2 * y)[k] + in.At(2 * x, 2 * y + 1)[k] + in.At(2 * x + 1, 2 * y + 1)[k] + 2) / 4);
    return out;
}

// The painter is a plain function pointer, so a lambda in the table must not capture anything; the
// glazed tiles pass their colours inside the lambda body for that reason. Setting small sends the
// picture through Halved.
struct TextureSpec {
    const char* name;
    Image (*paint)();
    bool small = false;
};

const TextureSpec kTextures[] = {
    {"paving.png", Paving},         {"grass.png", Grass},           {"earth.png", Earth},
    {"terracotta.png", Terracotta}, {"sandstone.png", Sandstone},   {"water.png", Water},
    {"slate.png", Slate},           {"canyonrock.png", CanyonRock}, {"planks.png", Planks},
    {"bark.png", Bark},             {"swamp.png", Swamp},           {"flagstone.png", Flagstone},
    {"castlewall.png", CastleWall}, {"rooftiles.png", RoofTiles},   {"fields.png", Fields},
    {"cliff.png", Cliff},           {"ledgestone.png", LedgeStone}, {"workbench.png", Workbench},
    {"treadplate.png", TreadPlate, true}, {"hazard.png", Hazard, true},         {"concrete.png", Concrete},
    {"opart.png", OpArt},           {"swirl.png", Swirl},           {"oddwall.png", OddWall},       {"oddvoid.png", OddVoid},
    {"steelpanel.png", SteelPanel}, {"grate.png", Grate},           {"glazedtile.png", [] { return GlazedTile(C(0.35f, 0.75f, 0.25f), C(0.55f, 0.9f, 0.35f)); }},
    {"glazedtile2.png", [] { return GlazedTile(C(0.55f, 0.85f, 0.2f), C(0.8f, 0.95f, 0.4f)); }},
    {"waves.png", Waves},           {"sea.png", Sea},               {"marble.png", Marble},
    {"cloudlayer.png", CloudLayer}, {"gold.png", Gold},             {"darkmarble.png", DarkMarble},
    {"wood.png", Wood, true},       {"metal.png", Metal, true},     {"tar.png", Tar, true},
};

// A steel rule's scale: ticks along the top and bottom edges, a number every 64 pixels.
Image Ruler(TextRaster& raster) {
    Canvas c(kSize, 64, C(0.95f, 0.78f, 0.15f));
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < 64; ++y) c.Blend(x, y, C(0.6f, 0.45f, 0.05f), 0.25f * WrapNoise(x / float(kSize), y / 64.0f, 64, 371));
    for (int x = 0; x < kSize; x += 8) {
        // The longest mark wins: x = 64 gets 22, x = 96 gets 14 because it divides by 32 but not
        // by 64, and x = 8 gets 8. The lower edge repeats them at 60 percent.
        float tick = x % 64 == 0 ? 22 : x % 32 == 0 ? 14 : 8;
        c.Rect(x, 0, 2, tick, C(0.08f, 0.08f, 0.08f));
        c.Rect(x, 64 - tick * 0.6f, 2, tick * 0.6f, C(0.08f, 0.08f, 0.08f));
    }
    for (int k = 0; k < 4; ++k) c.Text(raster, std::to_string(k + 1), k * 64 + 14.0f, 34, 16, C(0.08f, 0.08f, 0.08f));
    return c.image;
}

}  // namespace

// Paints and hands over one table entry at a time. The ruler is kept out of the table because its
// painter needs a TextRaster, which the table's function type does not take.
void GenerateTextures(Output& out) {
    for (const TextureSpec& t : kTextures) out.Texture(std::string("textures\\") + t.name, t.small ? Halved(t.paint()) : t.paint());
    // a face of its own: the pictures use the shared one on the other thread
    TextRaster raster(DefaultFacePath());
    out.Texture("textures\\ruler.png", Ruler(raster));
}

}  // namespace content
