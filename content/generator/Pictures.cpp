// Every picture the game loads, drawn for its use.

#include "content/generator/Canvas.h"
#include "content/generator/Motifs.h"
#include "content/generator/Output.h"
#include "content/generator/PictureList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace content {

namespace {

constexpr float kPi = 3.14159265f;

// Shorthand for a colour with parts from 0 to 1; leaving out the alpha gives an opaque one.
Rgba C(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
const Rgba kWhite = C(1, 1, 1), kBlack = C(0, 0, 0), kClear = C(0, 0, 0, 0);

// Mirrors left to right into a copy, since writing in place would overwrite pixels still to be
// read. All four bytes move, so transparency follows the colour; at width 256, column 0 takes
// column 255.
Image Flipped(const Image& in) {
    Image out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
            for (int c = 0; c < 4; ++c) out.At(x, y)[c] = in.At(in.width - 1 - x, y)[c];
    return out;
}

// ---- floor tiles ----

struct TileSpec {
    const char* name;
    Rgba a, b;
    // Checker alternates a and b, Brick lays bricks of a in mortar of b, and Outline is the
    // checker with gold lines over it.
    enum { Checker, Brick, Outline } kind;
};

// Two things rest on this table. The race previews in Pictures() pick their floor colours by
// position (16 is purplechecker), so a row put in or moved shifts them; add new rows at the end.
// The drawing functions also hold references to the rows, which works because the table lives as
// long as the program.
const TileSpec kTiles[] = {
    {"pinkchecker.bmp", C(1, 0.55f, 0.8f), C(1, 0.85f, 0.93f), TileSpec::Checker},
    {"bluechecker.bmp", C(0.25f, 0.45f, 1), C(0.7f, 0.82f, 1), TileSpec::Checker},
    {"bluebrick.png", C(0.3f, 0.45f, 0.95f), C(0.15f, 0.2f, 0.5f), TileSpec::Brick},
    {"greenchecker.bmp", C(0.2f, 0.7f, 0.25f), C(0.7f, 0.95f, 0.7f), TileSpec::Checker},
    {"greenbrick.png", C(0.3f, 0.7f, 0.3f), C(0.1f, 0.35f, 0.1f), TileSpec::Brick},
    {"yelllowchecker.png", C(1, 0.85f, 0.1f), C(1, 0.97f, 0.6f), TileSpec::Checker},
    {"greyoutlinechecker.png", C(0.6f, 0.6f, 0.62f), C(0.85f, 0.85f, 0.87f), TileSpec::Outline},
    {"redchecker.bmp", C(0.9f, 0.15f, 0.15f), C(1, 0.7f, 0.7f), TileSpec::Checker},
    {"redbrick.png", C(0.8f, 0.25f, 0.2f), C(0.4f, 0.1f, 0.08f), TileSpec::Brick},
    {"orangechecker.bmp", C(1, 0.55f, 0.1f), C(1, 0.85f, 0.6f), TileSpec::Checker},
    {"orangebrick.png", C(0.95f, 0.55f, 0.15f), C(0.5f, 0.25f, 0.05f), TileSpec::Brick},
    {"brightgreenchecker.bmp", C(0.4f, 1, 0.2f), C(0.85f, 1, 0.75f), TileSpec::Checker},
    {"brightgreenbrick.png", C(0.45f, 0.95f, 0.25f), C(0.15f, 0.45f, 0.05f), TileSpec::Brick},
    {"toobchecker.png", C(0.2f, 0.8f, 0.85f), C(0.75f, 0.97f, 1), TileSpec::Checker},
    {"toobbrick.png", C(0.2f, 0.7f, 0.8f), C(0.05f, 0.3f, 0.4f), TileSpec::Brick},
    {"skychecker.png", C(0.45f, 0.7f, 1), C(1, 1, 1), TileSpec::Checker},
    {"purplechecker.bmp", C(0.6f, 0.3f, 0.9f), C(0.88f, 0.78f, 1), TileSpec::Checker},
    {"purplebrick.png", C(0.55f, 0.3f, 0.85f), C(0.25f, 0.1f, 0.4f), TileSpec::Brick},
    {"brownbrick.png", C(0.6f, 0.4f, 0.2f), C(0.3f, 0.18f, 0.08f), TileSpec::Brick},
};

// Draws one 128 x 128 tile of two by two checks or four rows of bricks. The canvas starts filled
// with colour a, so the checker kinds only have to paint the squares of b.
Image Tile(const TileSpec& t) {
    Canvas c(128, 128, t.a);
    if (t.kind == TileSpec::Checker) {
        // A square takes b when its column and row add up to an odd number: (70, 10) gives 1 + 0
        // and is b, (70, 70) gives 1 + 1 and stays a.
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                if (((x / 64) + (y / 64)) % 2) c.Set(x, y, t.b);
        // a soft bevel so the checks read as tiles
        for (int i = 0; i < 128; ++i)
            for (int k : {0, 63, 64, 127}) {
                // The four values of k are the first and last pixels of both checks, so each check
                // gets a dark edge of its own. Where a row and a column cross, the pixel is
                // blended twice and comes out darker.
                c.Blend(i, k, kBlack, 0.15f);
                c.Blend(k, i, kBlack, 0.15f);
            }
    } else if (t.kind == TileSpec::Brick) {
        // Bricks need the mortar underneath, so the canvas is started again in b.
        c = Canvas(128, 128, t.b);
        // Odd rows move half a brick (32) to the right. Starting at column -1 puts a brick at x =
        // -32 there, whose right half fills the left edge, while the one at x = 96 runs off the
        // right; the two halves meet when the tile repeats.
        for (int row = 0; row < 4; ++row)
            for (int col = -1; col < 2; ++col) {
                float x = col * 64.0f + (row % 2) * 32.0f;
                c.Rect(x + 2, row * 32.0f + 2, 60, 28, t.a);
                // A lighter strip along the top of the brick, drawn after it so that it shows.
                c.Rect(x + 2, row * 32.0f + 2, 60, 4, Mix(t.a, kWhite, 0.35f));
            }
    } else {
        // grey checks in gold lines: the Master race gilds its reused floors with it
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                if (((x / 64) + (y / 64)) % 2) c.Set(x, y, t.b);
        for (int i = 0; i < 128; ++i)
            for (int k : {0, 1, 62, 63, 64, 65, 126, 127}) {
                // Each check gets a bright line on its outermost pixel and a darker one just
                // inside: 0 and 63 are bright, 1 and 62 dark, and the same again from 64 to 127.
                const Rgba gold = (k == 0 || k == 63 || k == 64 || k == 127) ? C(1, 0.85f, 0.4f) : C(0.75f, 0.55f, 0.15f);
                c.Set(i, k, gold);
                c.Set(k, i, gold);
            }
    }
    return c.image;
}

// ---- shared motifs ----

void Ball(Canvas& c, float cx, float cy, float r) {
    // The ball is a translucent film over what is already on the canvas, so a rodent inside it has
    // to be drawn first.
    c.Disc(cx, cy, r, C(0.75f, 0.9f, 1, 0.35f));
    // The rim is 6% of the radius, but at least 2 so that small balls keep one: radius 85 gives
    // 5.1, and below about 33 the minimum takes over.
    c.Ring(cx, cy, r - 1, std::max(2.0f, r * 0.06f), C(1, 1, 1, 0.8f));
    c.Disc(cx - r * 0.4f, cy - r * 0.45f, r * 0.16f, C(1, 1, 1, 0.8f));
}

// Draws centred lettering, on a raised plate when rounded is set. Without it bg goes unused and
// only the letters are drawn, which is how the countdown words are made.
Image Label(int w, int h, const std::string& text, Rgba bg, Rgba fg, TextRaster& raster, int size, bool rounded = true) {
    Canvas c(w, h);
    if (rounded) {
        c.RoundRect(2, 2, w - 4.0f, h - 4.0f, h * 0.2f, Mix(bg, kBlack, 0.4f));
        c.RoundRect(6, 6, w - 12.0f, h - 12.0f, h * 0.17f, bg);
        c.RoundRect(8, 8, w - 16.0f, h * 0.35f, h * 0.12f, C(1, 1, 1, 0.25f));
    }
    // The outline grows with the lettering, one unit for every 14 of size by whole-number
    // division, and never drops below 1: size 28 and size 40 both give 2.
    c.Text(raster, text, w / 2.0f, h / 2.0f, size, fg, kBlack, std::max(1, size / 14), w - 20);
    return c.image;
}

// Draws a medal around the middle of its disc, not its top: the ribbon starts 1.6 radii above (cx,
// cy) and the disc ends one radius below. The whole is thus 2.6 radii tall, a figure the medal
// table in Pictures() counts on, so a change of shape here must be carried over there.
void Medal(Canvas& c, float cx, float cy, float r, Rgba metal, bool weasel) {
    c.Polygon({cx - r * 0.5f, cy - r * 1.6f, cx - r * 0.1f, cy - r * 1.6f, cx + r * 0.2f, cy - r * 0.6f, cx - r * 0.2f, cy - r * 0.6f},
              C(0.2f, 0.3f, 0.9f));
    c.Polygon({cx + r * 0.5f, cy - r * 1.6f, cx + r * 0.1f, cy - r * 1.6f, cx - r * 0.2f, cy - r * 0.6f, cx + r * 0.2f, cy - r * 0.6f},
              C(0.9f, 0.2f, 0.2f));
    // The disc goes over the ribbons, hiding their lower ends, which stop at 0.6 radii above the
    // middle, inside its edge.
    c.Disc(cx, cy, r, Mix(metal, kBlack, 0.35f));
    c.Disc(cx, cy, r * 0.82f, metal);
    c.Disc(cx - r * 0.25f, cy - r * 0.3f, r * 0.25f, Mix(metal, kWhite, 0.6f));
    if (weasel)
        Rodent(c, cx, cy + r * 0.1f, r * 0.5f, C(0.85f, 0.6f, 0.2f));
    else
        c.Star(cx, cy, r * 0.5f, r * 0.22f, 5, Mix(metal, kWhite, 0.3f));
}

const Rgba kBronze = C(0.8f, 0.5f, 0.25f), kSilver = C(0.8f, 0.82f, 0.88f), kGold = C(1, 0.82f, 0.2f);

// Puffs drawn as one shape, then laid over the picture, so overlapping puffs leave no seams.
void Puffs(Canvas& c, const std::vector<std::array<float, 3>>& discs, float opacity) {
    // The mask gathers the union of the discs, and its alpha alone is used. Opacity is then
    // applied once for each pixel: at 0.8, two overlapping puffs still cover 0.8, where blending
    // them one by one would reach 0.96.
    Canvas mask(c.Width(), c.Height());
    for (const auto& d : discs) mask.Disc(d[0], d[1], d[2], kWhite);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            float a = mask.image.At(x, y)[3] / 255.0f;
            if (a > 0) c.Blend(x, y, kWhite, a * opacity);
        }
}

// A floating course under a sky: the backdrop and the race previews.
void Scene(Canvas& c, Rgba skyTop, Rgba skyBottom, Rgba floorA, Rgba floorB, unsigned seed) {
    // The gradient is the bottom layer; the clouds and then the platforms go over it.
    c.VerticalGradient(skyTop, skyBottom);
    unsigned s = seed;
    // A small repeatable number source: unsigned arithmetic wraps, the low 8 bits are dropped and
    // the next 16 are scaled to 0 to 1. The same seed gives the same sky on every run, while one
    // more or one fewer call changes everything drawn from it afterwards.
    auto next = [&s]() {
        s = s * 1103515245u + 12345u;
        return static_cast<float>((s >> 8) & 0xffff) / 65535.0f;
    };
    float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    std::vector<std::array<float, 3>> puffs;
    for (int i = 0; i < 6; ++i) {
        // Cloud middles keep to the top 40% of the picture, with radii of 4% to 9% of its width.
        // The three values are drawn in the order written, which keeps a seed's picture stable.
        float x = next() * w, y = next() * h * 0.4f, r = (0.04f + next() * 0.05f) * w;
        // Four discs make one cloud, at -1.2, -0.4, 0.4 and 1.2 radii from its middle, every
        // second one a little lower.
        for (int k = 0; k < 4; ++k) puffs.push_back({x + (k - 1.5f) * r * 0.8f, y + (k % 2) * r * 0.3f, r});
    }
    Puffs(c, puffs, 0.8f);
    for (int p = 0; p < 4; ++p) {
        // Platforms start at 10, 32, 54 and 76% of the width and are 20% wide, which leaves a 2%
        // gap between their front edges. The sine, shifted by the seed, moves their height between
        // 45 and 65% of the way down.
        float px = (0.1f + 0.22f * p) * w, py = (0.55f + 0.1f * std::sin(p * 1.7f + seed)) * h;
        float pw = 0.2f * w, ph = 0.06f * h;
        for (int i = 0; i < 6; ++i) {
            // One of six floor pieces, a parallelogram whose back edge is shifted right by ph so
            // that the platform seems to be seen from the front and above.
            std::vector<float> quad = {px + i * pw / 6 + ph, py, px + (i + 1) * pw / 6 + ph, py, px + (i + 1) * pw / 6, py + ph,
                                       px + i * pw / 6, py + ph};
            c.Polygon(quad, i % 2 ? floorA : floorB);
        }
        // The front face hangs from the front edge and uses a darker floorA, which gives the slab
        // its thickness.
        c.Rect(px, py + ph, pw, ph * 0.5f, Mix(floorA, kBlack, 0.4f));
    }
}

// ---- the picture table ----

Image TitleText(TextRaster& r, const std::string& text) {
    Canvas c(256, 256);
    c.Text(r, text, 128, 128, 96, C(1, 0.85f, 0.15f), C(0.5f, 0.1f, 0.5f), 6, 250);
    return c.image;
}

// One function draws all eight goal signs, so the variants share their layout. The round sign is
// 256 square and the banner 256 x 128; lit changes the colours and adds a row of stars.
Image Goal(TextRaster& r, bool lit, bool round, bool mirrored) {
    Rgba board = lit ? C(1, 0.95f, 0.3f) : C(0.2f, 0.75f, 0.25f);
    Rgba text = lit ? C(0.9f, 0.1f, 0.1f) : kWhite;
    Canvas c(256, round ? 256 : 128);
    if (round) {
        c.Disc(128, 128, 126, kBlack);
        c.Disc(128, 128, 118, board);
        c.Ring(128, 128, 100, 6, text);
        c.Text(r, "GOAL", 128, 128, 64, text, kBlack, 3, 190);
    } else {
        c.Rect(0, 0, 256, 128, kBlack);
        c.Rect(6, 6, 244, 116, board);
        for (int i = 0; i < 16; ++i) c.Rect(i * 16.0f, 0, 8, 6, i % 2 ? kWhite : kBlack);
        c.Text(r, "GOAL", 128, 64, 72, text, kBlack, 3, 236);
    }
    if (lit)
        for (int i = 0; i < 8; ++i) c.Star(20 + i * 31.0f, round ? 230 : 108, 8, 3, 5, kWhite);
    // Mirroring comes last, on the finished picture, so the lettering is reversed together with
    // everything else.
    return mirrored ? Flipped(c.image) : c.image;
}

Image TarSign(TextRaster& r, bool mirrored) {
    Canvas c(256, 256);
    // The black diamond reaches 122 from the middle and the yellow one 110, so a black border is
    // left around the sign.
    c.Polygon({128, 6, 250, 128, 128, 250, 6, 128}, kBlack);
    c.Polygon({128, 18, 238, 128, 128, 238, 18, 128}, C(1, 0.8f, 0.1f));
    c.Text(r, "BEWARE", 128, 100, 34, kBlack, kBlack, 0, 150);
    c.Text(r, "THE TAR!", 128, 140, 30, kBlack, kBlack, 0, 150);
    for (int i = 0; i < 3; ++i) c.Disc(95 + i * 33.0f, 182, 10, C(0.1f, 0.08f, 0.05f));
    return mirrored ? Flipped(c.image) : c.image;
}

Image Arrow(bool mirrored) {
    // The area outside the rounded plate is transparent but white, so filtering that mixes it into
    // the plate's edge brings in no black.
    Canvas c(128, 128, C(1, 1, 1, 0));
    c.RoundRect(2, 2, 124, 124, 16, C(0.1f, 0.3f, 0.9f));
    c.Polygon({20, 50, 70, 50, 70, 22, 110, 64, 70, 106, 70, 78, 20, 78}, kWhite);
    return mirrored ? Flipped(c.image) : c.image;
}

Image LockTile(bool unlocked) {
    Canvas c(128, 128, unlocked ? C(0.3f, 0.8f, 0.3f) : C(0.75f, 0.2f, 0.2f));
    c.Rect(0, 0, 128, 8, kBlack);
    c.Rect(0, 120, 128, 8, kBlack);
    c.Rect(0, 0, 8, 128, kBlack);
    c.Rect(120, 0, 8, 128, kBlack);
    Rgba metal = C(1, 0.85f, 0.3f);
    // The shackle is drawn before the body, which covers its lower part. Unlocked, it sits 10
    // higher.
    c.Ring(64, unlocked ? 40 : 50, 22, 10, metal);
    // Paints the tile's own green over the right side of the shackle, so that it looks open. This
    // colour has to match the canvas colour above, or the patch would show.
    if (unlocked) c.Rect(70, 40, 24, 20, unlocked ? C(0.3f, 0.8f, 0.3f) : metal);
    c.RoundRect(30, 52, 68, 52, 8, metal);
    c.Disc(64, 74, 7, kBlack);
    c.Rect(61, 76, 6, 16, kBlack);
    return c.image;
}

// Small enough to stand beside a menu item.
Image Padlock() {
    Canvas c(32, 32);
    // The ring comes first so that the body hides its lower half and only the shackle's arch is
    // left.
    c.Ring(16, 13, 6.5f, 3, C(0.75f, 0.75f, 0.8f));
    c.RoundRect(6, 14, 20, 16, 3, C(1, 0.8f, 0.2f));
    c.Disc(16, 20, 2.5f, kBlack);
    c.Rect(15, 21, 2, 5, kBlack);
    return c.image;
}

// Scatters discs around the middle by a seeded sequence, so a blot has the same outline on every
// run.
Image Blot(Rgba colour, int lumps, unsigned seed) {
    Canvas c(128, 128);
    unsigned s = seed;
    for (int i = 0; i < lumps; ++i) {
        s = s * 1103515245u + 12345u;
        // The angle runs from 0 to 6.27, nearly a full turn in radians; the distance below runs
        // from 18 to 37 and the disc's radius from 20 to 31.
        float a = (s >> 8) % 628 / 100.0f;
        float d = 18 + (s >> 4) % 20;
        c.Disc(64 + d * std::cos(a), 64 + d * std::sin(a), 20 + (s >> 12) % 12, colour);
    }
    // The core holds the blot together. A lump's near side is at most 37 - 20 = 17 from the
    // middle, well inside this radius of 36, so no lump can stand apart.
    c.Disc(64, 64, 36, colour);
    return c.image;
}

// Fades from the middle to the rim. The callers pass the same colour twice with an outer alpha of
// 0, so only the opacity changes and the edge takes on no other tint.
Image SoftDisc(int size, Rgba inner, Rgba outer) {
    Canvas c(size, size);
    c.RadialGradient(size / 2.0f, size / 2.0f, size / 2.0f, inner, outer);
    return c.image;
}

// Three frames of one rodent rocking in its ball, drawn at their own size in the winner's
// picture (a 128-unit spot); the first is shrunk into the race result.
Image Mascot(int pose) {
    Canvas c(128, 128);
    // The rocking is a sideways shift of the rodent, -9, 0 and 9 for poses 0 to 2, while the ball
    // stays in place.
    float tilt = (pose - 1) * 9.0f;
    Rodent(c, 64 + tilt, 68, 35, C(0.85f, 0.6f, 0.3f));
    Ball(c, 64, 64, 60);
    if (pose == 2)
        for (int i = 0; i < 5; ++i) c.Star(20 + i * 22.0f, 13, 6, 2.5f, 5, kGold);
    return c.image;
}

// Draws rank 0 to 15, the range of the names array; the index is not checked here. Everything
// grows with rank: the colours go from dull to gold, the rodent from size 40 to 85, and the stars
// from one to eight.
Image Rank(TextRaster& r, int index) {
    static const char* const names[16] = {"WHISKIT PELLET", "PINKIE", "OWLBURGER", "SNAKE SNACK", "SEWER RAT",
                                          "GUINEA PIG", "LAB RAT", "CHURCH MOUSE", "DOOR MOUSE", "PET WHISKIT",
                                          "FIELD MOUSE", "STUNT GERBIL", "CITY MOUSE", "SMALL WONDER",
                                          "RAD RODENT RACER", "LORD OF THE CHEESE"};
    float t = index / 15.0f;
    Canvas c(256, 256);
    c.VerticalGradient(Mix(C(0.35f, 0.3f, 0.3f), C(0.2f, 0.3f, 0.9f), t), Mix(C(0.6f, 0.55f, 0.5f), C(1, 0.85f, 0.3f), t));
    Rgba fur = Mix(C(0.55f, 0.5f, 0.45f), C(0.95f, 0.75f, 0.35f), t);
    Rodent(c, 128, 110, 40 + 3.0f * index, fur);
    // Index 12 and up, the last four names, get the crown. It is drawn after the rodent so that it
    // lies over the head.
    if (index >= 12) c.Polygon({78, 40, 98, 10, 128, 34, 158, 10, 178, 40}, kGold);  // a crown for the top ranks
    // There are index / 2 + 1 stars, 26 apart, around the middle. Index 14 gives eight, from 128 -
    // 91 to 128 + 91.
    for (int i = 0; i <= index / 2; ++i) c.Star(128 + (i - index / 4.0f) * 26, 205, 10, 4, 5, kGold);
    c.Text(r, names[index], 128, 238, 24, kWhite, kBlack, 2, 246);
    return c.image;
}

Image Preview(TextRaster& r, const std::string& title, Rgba floorA, Rgba floorB, unsigned seed) {
    Canvas c(256, 256);
    Scene(c, C(0.3f, 0.5f, 0.95f), C(0.75f, 0.88f, 1), floorA, floorB, seed);
    // A half-transparent black band over the lowest 56 rows keeps the title readable on any floor
    // colours, so it goes between the scene and the text.
    c.Rect(0, 200, 256, 56, C(0, 0, 0, 0.5f));
    c.Text(r, title, 128, 228, 30, kWhite, kBlack, 2, 244);
    return c.image;
}

Image ShadowPicture() {
    // Coverage is 1 - alpha: an even dark core out to half the radius, fading to nothing at the
    // rim, so the part of the blob that peeks out from under a resting ball still reads.
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Distance from the middle, measured at pixel centres, with 1 at 30 pixels. The rim
            // ends inside the 32-pixel half width, so the outermost pixels carry no shadow.
            const float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32) / 30.0f;
            const float t = std::clamp((d - 0.5f) / 0.5f, 0.0f, 1.0f);
            // A smooth step with no visible ring at either end. At 15 pixels t is 0 and coverage
            // 0.7, stored as alpha 0.3; at 22.5 pixels t is 0.5, giving 0.35 and alpha 0.65; from
            // 30 pixels on the alpha is 1.
            const float coverage = 0.7f * (1 - t * t * (3 - 2 * t));
            c.Set(x, y, C(0, 0, 0, 1 - coverage));
        }
    return c.image;
}

// The menu backdrop: one picture at the shape of the 800 x 600 screen, kept as four quadrants of
// power-of-two sides. The balls stay below the title lettering and clear of the version text at
// (525, 265).
Image Title(int quadrant) {
    // The backdrop is drawn on the first call and kept, so the four quadrants are cut from one
    // picture and join without a seam. A width of 0 means it has not been drawn yet. The check
    // takes no lock, so calls have to come one at a time, as they do from GeneratePictures.
    static Image whole;
    if (whole.width == 0) {
        Canvas c(1024, 768);
        Scene(c, C(0.2f, 0.35f, 0.9f), C(0.7f, 0.85f, 1), C(1, 0.55f, 0.8f), C(1, 0.85f, 0.93f), 7);
        for (int i = 0; i < 3; ++i) {
            // Positions are on the 1024 x 768 canvas; multiply by 800 / 1024 for the screen. The
            // first ball's middle, (220, 400), comes to about (172, 312).
            float x = 220 + i * 305.0f, y = 405 - i * 25.0f;
            Rodent(c, x, y, 49, C(0.85f, 0.6f, 0.3f));
            Ball(c, x, y - 5, 85);
        }
        // Stretches only the height, by 4/3, so that the square divides into four 512 x 512 parts.
        // Drawing the parts at the screen's shape undoes the stretch.
        whole = Stretched(c.image, 1024, 1024);
    }
    Image part(512, 512);
    // Quadrants run left to right, then down: 0 is top left, 1 top right, 2 bottom left at (0,
    // 512), 3 bottom right.
    int ox = (quadrant % 2) * 512, oy = (quadrant / 2) * 512;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            for (int k = 0; k < 4; ++k) part.At(x, y)[k] = whole.At(ox + x, oy + y)[k];
    return part;
}

// Builds the table of names and drawing functions; no picture is drawn until its function is
// called. That happens after this function has returned, so the functions copy the locals they
// need and hold references only to kTiles, which outlives them.
std::vector<PictureSpec> Pictures() {
    std::vector<PictureSpec> list;
    auto add = [&](const char* name, std::function<Image(TextRaster&)> draw) { list.push_back({name, draw}); };
    add("textures\\titletext-left.png", [](TextRaster& r) { return TitleText(r, "TUMBLE"); });
    add("textures\\titletext-right.png", [](TextRaster& r) { return TitleText(r, "WICK"); });
    for (int i = 0; i < 4; ++i) {
        std::string name = "textures\\title" + std::to_string(i + 1) + ".png";
        list.push_back({name, [i](TextRaster&) { return Title(i); }});
    }
    for (int i = 0; i < 3; ++i) {
        std::string name = "textures\\mascot" + std::to_string(i + 1) + ".png";
        list.push_back({name, [i](TextRaster&) { return Mascot(i); }});
    }
    add("textures\\blueblot.png", [](TextRaster&) { return Blot(C(0.2f, 0.4f, 1, 0.9f), 7, 3); });
    add("textures\\blueblot2.png", [](TextRaster&) { return Blot(C(0.4f, 0.6f, 1, 0.9f), 9, 11); });
    add("textures\\bluecircle.png", [](TextRaster&) {
        Canvas c(128, 128);
        c.Ring(64, 64, 54, 12, C(0.2f, 0.45f, 1));
        return c.image;
    });
    add("textures\\sign-bewarethetar.png", [](TextRaster& r) { return TarSign(r, false); });
    add("textures\\sign-bewarethetar-mirrored.png", [](TextRaster& r) { return TarSign(r, true); });
    for (int round = 0; round < 2; ++round)
        for (int lit = 0; lit < 2; ++lit)
            for (int mirrored = 0; mirrored < 2; ++mirrored) {
                // Suffixes come in a fixed order, round, lit, mirrored: round and mirrored without
                // lit gives "textures\goal-round-mirrored.png".
                std::string name = std::string("textures\\goal") + (round ? "-round" : "") + (lit ? "-lit" : "") +
                                   (mirrored ? "-mirrored" : "") + ".png";
                list.push_back({name, [=](TextRaster& r) { return Goal(r, lit != 0, round != 0, mirrored != 0); }});
            }
    add("textures\\locktile.png", [](TextRaster&) { return LockTile(false); });
    add("textures\\locktile2.png", [](TextRaster&) { return LockTile(true); });
    add("textures\\arrow1.png", [](TextRaster&) { return Arrow(false); });
    add("textures\\arrow1-mirrored.png", [](TextRaster&) { return Arrow(true); });
    for (const TileSpec& t : kTiles) {
        std::string name = std::string("textures\\") + t.name;
        // The reference is to a row of kTiles itself, not to a loop copy, so it still holds when
        // the tile is drawn.
        list.push_back({name, [&t](TextRaster&) { return Tile(t); }});
    }
    add("textures\\weaselbox.png", [](TextRaster& r) { return Label(256, 128, "GOLDEN WEASEL", C(0.95f, 0.75f, 0.2f), kWhite, r, 28); });
    add("textures\\ballborder.png", [](TextRaster&) {
        Canvas c(64, 64);
        c.Ring(32, 32, 29, 4, C(1, 1, 1, 0.7f));
        c.Disc(20, 18, 6, C(1, 1, 1, 0.8f));
        c.Disc(44, 46, 3, C(1, 1, 1, 0.4f));
        return c.image;
    });
    add("textures\\ballburner.png", [](TextRaster&) {
        Canvas c(64, 64);
        c.Polygon({32, 2, 48, 26, 56, 44, 44, 60, 20, 60, 8, 44, 16, 26}, C(1, 0.35f, 0.05f, 0.9f));
        // The smaller yellow flame goes over the orange one to make the hot core.
        c.Polygon({32, 18, 42, 36, 40, 54, 24, 54, 22, 36}, C(1, 0.85f, 0.2f, 0.95f));
        return c.image;
    });
    add("textures\\sweat.png", [](TextRaster&) {
        Canvas c(32, 32);
        c.Polygon({16, 2, 24, 18, 8, 18}, C(0.6f, 0.85f, 1, 0.9f));
        c.Disc(16, 20, 8, C(0.6f, 0.85f, 1, 0.9f));
        c.Disc(13, 18, 2.5f, C(1, 1, 1, 0.9f));
        return c.image;
    });
    add("textures\\quorvanelogo.png", [](TextRaster& r) {
        Canvas c(128, 128);
        c.Disc(64, 64, 62, C(0.1f, 0.1f, 0.3f));
        c.Ring(64, 64, 54, 6, C(1, 0.8f, 0.2f));
        c.Text(r, "Q", 64, 60, 64, C(1, 0.8f, 0.2f));
        c.Text(r, "GAMES", 64, 100, 16, kWhite);
        return c.image;
    });
    add("textures\\star.png", [](TextRaster&) {
        Canvas c(32, 32);
        c.Star(16, 17, 15, 6, 5, C(1, 0.95f, 0.4f));
        c.Star(16, 17, 8, 3, 5, kWhite);
        return c.image;
    });
    add("textures\\dust.png", [](TextRaster&) { return SoftDisc(32, C(0.8f, 0.75f, 0.7f, 0.8f), C(0.8f, 0.75f, 0.7f, 0)); });
    add("textures\\chrome.png", [](TextRaster&) {
        Canvas c(64, 64);
        c.RadialGradient(24, 22, 44, C(1, 1, 1), C(0.25f, 0.27f, 0.32f));
        // The gradient fills the whole square, so a second canvas supplies the round shape.
        Canvas mask(64, 64);
        mask.Disc(32, 32, 31, kWhite);
        // Starting at 3 and stepping by 4 touches the alpha bytes alone: the gradient keeps its
        // colours and takes the disc's outline. Both canvases must be the same size for the
        // indices to match.
        for (std::size_t i = 3; i < c.image.rgba.size(); i += 4) c.image.rgba[i] = mask.image.rgba[i];
        return c.image;
    });
    add("textures\\chromeshadow.png", [](TextRaster&) { return SoftDisc(64, C(0, 0, 0, 0.7f), C(0, 0, 0, 0)); });
    add("textures\\safecircle.png", [](TextRaster&) {
        Canvas c(64, 64);
        c.Ring(32, 32, 26, 6, C(0.3f, 1, 0.4f, 0.9f));
        c.Ring(32, 32, 16, 3, C(0.3f, 1, 0.4f, 0.6f));
        return c.image;
    });
    add("textures\\lock.png", [](TextRaster&) { return Padlock(); });
    // The time trial's result draws the "small" medals at 48 units; its chooser draws the icons
    // after a race's name, 10 below the item's top, so their ink stays inside the item's 26-unit
    // row and clear of the next item's highlight. The top row stays clear, so that filtering
    // across the texture's wrapped edge brings no ribbon to the foot.
    const struct {
        const char* name;
        Rgba metal;
        bool weasel;
        int size;
        float ink;  // rows from the ribbon's top to the medal's foot
    } medals[] = {{"bronze-small", kBronze, false, 64, 60},      {"silver-small", kSilver, false, 64, 60},
                  {"gold-small", kGold, false, 64, 60},          {"goldenweasel", kGold, true, 32, 30},
                  {"bronze-icon", kBronze, false, 32, 20},       {"silver-icon", kSilver, false, 32, 20},
                  {"gold-icon", kGold, false, 32, 20},           {"goldenweasel-icon", kGold, true, 32, 20}};
    for (const auto& m : medals) {
        std::string name = std::string("textures\\") + m.name + ".png";
        // The row is copied because the medals array is gone by the time the picture is drawn.
        list.push_back({name, [m](TextRaster&) {
                            Canvas c(m.size, m.size);
                            // A medal's ribbon reaches 1.6 radii above its middle.
                            const float radius = m.ink / 2.6f;
                            // The 1 keeps the top row clear. With ink 20 the radius is 7.69, the
                            // middle lies at 1 + 12.31 = 13.31 and the foot at 21.
                            Medal(c, m.size / 2.0f, 1 + 1.6f * radius, radius, m.metal, m.weasel);
                            return c.image;
                        }});
    }
    add("textures\\partyrace.png", [](TextRaster& r) {
        Canvas c(128, 128);
        const Rgba colour = C(0.95f, 0.5f, 0.1f);
        c.RoundRect(2, 2, 124, 124, 24, Mix(colour, kBlack, 0.4f));
        c.RoundRect(6, 6, 116, 116, 20, colour);
        c.Text(r, "PARTY", 64, 44, 30, kWhite, kBlack, 2, 116);
        c.Text(r, "RACE", 64, 84, 30, kWhite, kBlack, 2, 116);
        return c.image;
    });
    add("textures\\Winner2p.png", [](TextRaster& r) { return Label(256, 128, "WINNER!", C(0.2f, 0.8f, 0.3f), kWhite, r, 40); });
    // Drawn at its own size the ball is 148 across, big enough to carry a number in the
    // 72-point font and to fit a screen corner when centred 75 in from both edges; stretched to
    // 150 for three or four players it is 87 across, so that balls placed 65 apart on a diagonal
    // do not meet and those in the corners keep inside the screen.
    add("textures\\scoreball.png", [](TextRaster&) {
        Canvas c(256, 256);
        // Near white, so that the player colour it is drawn in shows.
        c.RadialGradient(109, 104, 95, C(1, 1, 1), C(0.6f, 0.6f, 0.65f));
        // The shape is cut out as for the chrome ball: the gradient gives the colours, and this
        // disc of radius 74 gives the alpha.
        Canvas mask(256, 256);
        mask.Disc(128, 128, 74, kWhite);
        for (std::size_t i = 3; i < c.image.rgba.size(); i += 4) c.image.rgba[i] = mask.image.rgba[i];
        return c.image;
    });
    // The countdown's words, drawn one and a half times over at the shape of the size the race
    // shows them at, and kept in textures of power-of-two sides.
    const struct {
        const char* file;
        const char* word;
        Rgba colour;
        float width, height, size;  // the drawn size, and the lettering's size as part of its height
    } countdown[] = {{"readytext", "READY", kWhite, 341, 149, 0.59f},
                     {"settext", "SET", C(1, 0.85f, 0.1f), 307, 166, 0.74f},
                     {"gotext", "GO!", C(0.3f, 1, 0.3f), 353, 216, 0.78f}};
    for (const auto& word : countdown)
        list.push_back({std::string("textures\\") + word.file + ".png", [word](TextRaster& r) {
                            // READY, for example, becomes 511 x 223 after rounding down, with
                            // lettering of size 131.
                            const int w = int(word.width * 1.5f), h = int(word.height * 1.5f);
                            // The word's colour is passed twice because the unrounded label
                            // ignores its background. The stretch to 512 x 256 changes the
                            // proportions, and drawing at the table's width and height restores
                            // them.
                            return Stretched(Label(w, h, word.word, word.colour, word.colour, r, int(h * word.size), false), 512, 256);
                        }});
    add("textures\\shadow.png", [](TextRaster&) { return ShadowPicture(); });
    add("textures\\Loader.png", [](TextRaster&) {
        Canvas c(128, 128);
        Rodent(c, 64, 68, 36, C(0.85f, 0.6f, 0.3f));
        Ball(c, 64, 64, 62);
        return c.image;
    });
    add("textures\\Loader(Grey).png", [](TextRaster&) {
        Canvas c(128, 128);
        Rodent(c, 64, 68, 36, C(0.5f, 0.5f, 0.5f));
        // The disc and ring are spelled out here because Ball has fixed bluish colours, which
        // would spoil the grey version.
        c.Disc(64, 64, 62, C(0.6f, 0.6f, 0.6f, 0.3f));
        c.Ring(64, 64, 61, 4, C(0.7f, 0.7f, 0.7f, 0.8f));
        return c.image;
    });
    add("textures\\Loadingswirl.png", [](TextRaster&) {
        Canvas c(128, 128);
        // Twelve dots stand 30 degrees apart and grow clockwise from radius 4 to 10.6, while their
        // opacity rises from 0.3 to about 0.9. The largest ends up next to the smallest, which
        // gives the ring a head and a tail.
        for (int i = 0; i < 12; ++i) {
            float a = i * kPi / 6;
            c.Disc(64 + 48 * std::cos(a), 64 + 48 * std::sin(a), 4 + i * 0.6f, C(0.3f, 0.5f, 1, 0.3f + i * 0.055f));
        }
        return c.image;
    });
    add("textures\\loaderbkg.png", [](TextRaster&) {
        Canvas c(512, 512);
        c.VerticalGradient(C(0.55f, 0.75f, 1), C(0.95f, 0.97f, 1));
        // Lightens every second 64-pixel square. Odd rows start at x = 64 instead of 0, which
        // makes the checks alternate from row to row.
        for (int y = 0; y < 512; y += 64)
            for (int x = ((y / 64) % 2) * 64; x < 512; x += 128) c.Rect(static_cast<float>(x), static_cast<float>(y), 64, 64, C(1, 1, 1, 0.18f));
        return c.image;
    });
    for (int i = 0; i < 16; ++i) {
        // File numbers start at 1 while Rank counts from 0, so "16.jpg" is index 15. JPEG holds no
        // alpha, which costs nothing here because the gradient fills the whole canvas.
        std::string name = "textures\\ranks\\" + std::to_string(i + 1) + ".jpg";
        list.push_back({name, [i](TextRaster& r) { return Rank(r, i); }});
    }
    add("textures\\ranks\\weasel.png", [](TextRaster& r) {
        Canvas c(256, 256);
        c.VerticalGradient(C(0.3f, 0.2f, 0.6f), C(1, 0.8f, 0.3f));
        // At this size the ribbon's top comes to 120 - 128 = -8, past the upper edge, so the medal
        // seems to hang from above. Its foot at 200 leaves room for the text.
        Medal(c, 128, 120, 80, kGold, true);
        c.Text(r, "GOLDEN WEASEL!", 128, 234, 26, kWhite, kBlack, 2, 246);
        return c.image;
    });
    const struct {
        const char* file;
        const char* title;
        // A position in kTiles, whose two colours become the preview's floor: 9 is orangechecker.
        int tile;
    } previews[] = {{"level1", "WARM-UP", 0},  {"cascade", "BEGINNER", 9}, {"level2", "INTERMEDIATE", 1},
                    {"level3", "DIZZY", 3},    {"level4", "TOWER", 5},     {"up", "UP", 16},
                    {"level5", "EXPERT", 7},   {"level6", "ODD", 10},      {"level8", "TOOB", 13},
                    {"level7", "WOBBLY", 11},  {"level9", "SKY", 15},      {"level10", "MASTER", 6}};
    unsigned seed = 1;
    for (const auto& p : previews) {
        std::string name = std::string("textures\\practice-") + p.file + ".png";
        std::string title = p.title;
        const TileSpec& t = kTiles[p.tile];
        // Each preview takes its own seed, 1 to 12 in table order, so its clouds and platforms
        // differ from the others'. A row put in the middle changes the scenes of those after it.
        // The copy is needed because seed keeps counting before the picture is drawn.
        unsigned s = seed++;
        list.push_back({name, [=, &t](TextRaster& r) { return Preview(r, title, t.a, t.b, s); }});
    }
    add("textures\\clouds.png", [](TextRaster&) {
        // A sea of clouds seen from above, for the Sky race's billboard far below the course:
        // puffs lit from the top left over a grey-blue underside, thinning out toward the rim.
        Canvas c(256, 256);
        unsigned s = 5;
        auto next = [&s]() {
            s = s * 1103515245u + 12345u;
            return static_cast<float>((s >> 8) & 0xffff) / 65535.0f;
        };
        std::vector<std::array<float, 3>> shadows, puffs, lights;
        for (int i = 0; i < 150; ++i) {
            // The square root spreads the puffs evenly over the disc's area; without it they would
            // crowd the middle. Radii shrink outward: 10 to 26 at the middle, but only 10 to about
            // 13.7 at distance 108.
            float a = next() * 2 * kPi, d = std::sqrt(next()) * 108, r = 10 + next() * 16 * (1 - d / 140);
            float x = 128 + std::cos(a) * d, y = 128 + std::sin(a) * d * 0.9f;
            // The shadow is moved down and right and the light up and left of the same puff, which
            // sets the direction of the light.
            shadows.push_back({x + 2, y + 4, r});
            puffs.push_back({x, y, r * 0.9f});
            lights.push_back({x - r * 0.3f, y - r * 0.35f, r * 0.5f});
        }
        // Each layer has its own canvas so that its alpha can be read as coverage when the three
        // are combined below.
        Canvas shade(256, 256), body(256, 256), light(256, 256);
        for (const auto& d : shadows) shade.Disc(d[0], d[1], d[2], C(0.62f, 0.7f, 0.85f));
        for (const auto& d : puffs) body.Disc(d[0], d[1], d[2], C(0.93f, 0.95f, 1));
        for (const auto& d : lights) light.Disc(d[0], d[1], d[2], kWhite);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // Dividing y by 0.9 undoes the flattening used when the puffs were placed, so the
                // fade follows the same oval: full strength within 98 of the middle, half at 113
                // and nothing from 128.
                const float rim = std::clamp((128 - std::hypot(x - 128.0f, (y - 128.0f) / 0.9f)) / 30.0f, 0.0f, 1.0f);
                const float sa = shade.image.At(x, y)[3] / 255.0f, ba = body.image.At(x, y)[3] / 255.0f, la = light.image.At(x, y)[3] / 255.0f;
                // Colour starts as the underside, turns to the body where a puff covers it and is
                // then whitened by the light. Where only the shadow reaches, ba is 0 and the
                // underside shows, so the alpha below takes the larger of the two coverages.
                Rgba colour = Mix(C(0.62f, 0.7f, 0.85f), C(0.93f, 0.95f, 1), ba);
                colour = Mix(colour, kWhite, la * 0.8f);
                c.Set(x, y, {colour.r, colour.g, colour.b, std::max(sa, ba) * rim * 0.97f});
            }
        return c.image;
    });
    // Textures of the generated models and object pieces (the surfaces are GenerateTextures').
    add("textures\\fur.png", [](TextRaster&) {
        Canvas c(64, 64, C(0.85f, 0.6f, 0.3f));
        // The speckle comes from a fixed formula with values 0 to 10, so it is the same on every
        // run: pixel (1, 0) gives 7 and blends the darker brown at 0.21, and the strongest blend
        // is 0.3.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) c.Blend(x, y, C(0.55f, 0.35f, 0.15f), 0.3f * (((x * 7 + y * 13) % 11) / 10.0f));
        return c.image;
    });
    add("textures\\flagcloth.png", [](TextRaster&) {
        Canvas c(128, 128, C(0.9f, 0.15f, 0.2f));
        c.Rect(0, 48, 128, 32, kWhite);
        c.Star(64, 64, 26, 11, 5, C(1, 0.85f, 0.1f));
        return c.image;
    });
    add("textures\\chain.png", [](TextRaster&) {
        // Alpha below 128 marks the see-through gap of a link.
        Canvas c(64, 64, C(1, 0.9f, 0.2f, 1));
        c.Rect(16, 16, 32, 32, C(0, 0, 0, 0));
        // Set stores the zero alpha in the pixels directly, so the 32 x 32 hole does not depend on
        // how a clear colour is drawn by Rect.
        for (int y = 16; y < 48; ++y)
            for (int x = 16; x < 48; ++x) c.Set(x, y, C(0, 0, 0, 0));
        return c.image;
    });
    // The menu pictures go on the end of the same list, so they are drawn and saved like the rest,
    // after them.
    AddShellPictures(list);
    return list;
}

}  // namespace

void GeneratePictures(Output& out) {
    // Pictures are drawn and saved one after another, sharing the one text raster. A failed write
    // does not stop the loop; Output counts it. The list's order is also the order in which they
    // join the contact sheet.
    for (const PictureSpec& p : Pictures()) out.Picture(p.name, p.draw(out.Raster()));
}

}  // namespace content
