// The pictures of the menus and the tournament screen. Each is drawn for the rectangle the screen
// puts it in: what shares a place with another picture, a score ball or a text leaves that part
// see-through.

#include "content/generator/Canvas.h"
#include "content/generator/PictureList.h"

#include <string>

namespace content {

namespace {

Rgba C(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
const Rgba kWhite = C(1, 1, 1), kBlack = C(0, 0, 0);

// A plate with a darker rim.
void Plate(Canvas& c, float x, float y, float w, float h, float radius, Rgba colour) {
    c.RoundRect(x, y, w, h, radius, Mix(colour, kBlack, 0.4f));
    c.RoundRect(x + 4, y + 4, w - 8, h - 8, radius - 3, colour);
}

// A race of the tournament strip: it fills its 128-unit square, over the black square that
// shows 5 units right of and below it as its shadow; the blinking frame covers its outer 5 units.
// The race number stands left of where a finished race's burst lands, the name at the foot,
// below the burst.
Image RaceTile(TextRaster& r, int number, const std::string& title, Rgba colour) {
    Canvas c(128, 128, Mix(colour, kBlack, 0.4f));
    c.Rect(4, 4, 120, 120, colour);
    c.RoundRect(12, 12, 104, 52, 12, C(1, 1, 1, 0.2f));
    c.Text(r, std::to_string(number), 44, 52, 52, kWhite, kBlack, 3, 64);
    c.Text(r, title, 64, 104, 20, kWhite, kBlack, 2, 100);
    return c.image;
}

// The burst behind a finished race's time: centred 10 units above the picture's middle, where
// the time's digits stand, and small enough to stay inside its row.
Image Burst(Rgba colour) {
    Canvas c(128, 128);
    c.Star(64, 54, 50, 38, 16, Mix(colour, kBlack, 0.3f));
    c.Star(64, 54, 45, 34, 16, colour);
    return c.image;
}

// A stamp laid over one race picture.
Image Stamp(TextRaster& r, const std::string& text, Rgba colour) {
    Canvas c(128, 64);
    Plate(c, 2, 2, 124, 60, 14, colour);
    c.RoundRect(8, 8, 112, 20, 8, C(1, 1, 1, 0.25f));
    c.Text(r, text, 64, 32, 30, kWhite, kBlack, 2, 108);
    return c.image;
}

// The mirrored tournament's label, drawn at the 128 x 158 of its place beside the tournament's
// picture and kept in a texture of power-of-two sides.
Image MirrorLabel(TextRaster& r) {
    Canvas c(128, 158);
    const Rgba colour = C(0.5f, 0.75f, 0.9f);
    Plate(c, 2, 2, 124, 154, 18, colour);
    c.RoundRect(10, 10, 108, 56, 14, C(1, 1, 1, 0.3f));
    c.Text(r, "MIRROR", 64, 79, 26, kWhite, kBlack, 2, 108);
    return Stretched(c.image, 128, 256);
}

// The won tournament's picture, drawn at the 458 x 303 of its place (276, 15): the mascot, drawn
// centred at (401, 95), stands in the ring at the top left, the lettering below it; the final
// ranking's title, name and picture cover the bottom right.
Image WinnerPicture(TextRaster& r) {
    Canvas c(458, 303);
    const Rgba gold = C(1, 0.8f, 0.1f);
    Plate(c, 0, 0, 458, 303, 40, gold);
    c.RoundRect(10, 10, 438, 100, 32, C(1, 1, 1, 0.25f));
    c.Disc(125, 80, 68, C(1, 1, 1, 0.35f));
    c.Ring(125, 80, 68, 4, Mix(gold, kBlack, 0.3f));
    const float stars[][3] = {{262, 52, 22}, {330, 86, 30}, {400, 46, 20}, {290, 118, 14}, {412, 112, 16}};
    for (const auto& star : stars) {
        c.Star(star[0], star[1], star[2], star[2] * 0.45f, 5, Mix(gold, kBlack, 0.35f));
        c.Star(star[0], star[1], star[2] - 3, star[2] * 0.45f - 2, 5, C(1, 0.95f, 0.6f));
    }
    c.Text(r, "WINNER!", 229, 184, 76, kWhite, kBlack, 4, 420);
    return Stretched(c.image, 512, 256);
}

// The panel behind a clock: the whole width below, a notch at the top right, so that the time
// trial's target plate, drawn beside the race clock in the same picture, meets neither.
Image TimerBlot() {
    Canvas shape(256, 128);
    shape.RoundRect(4, 8, 196, 80, 26, kWhite);
    shape.RoundRect(4, 64, 248, 52, 26, kWhite);
    shape.Rect(4, 34, 30, 60, kWhite);
    Canvas c(256, 128);
    const Rgba fill = C(0.1f, 0.15f, 0.5f, 0.75f);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            const float cover = shape.image.At(x, y)[3] / 255.0f;
            if (cover > 0) c.Set(x, y, C(fill.r, fill.g, fill.b, fill.a * cover));
        }
    c.RoundRect(12, 16, 180, 24, 12, C(1, 1, 1, 0.15f));
    return c.image;
}

// A mode picture drawn as two columns one above the other, split at a fraction of the width.
// Each column keeps its plate within rows top..bottom (fractions of the height) and leaves the
// rest see-through, so the two columns, the logo and the score balls never cover each other.
struct Column {
    float top, bottom;
};

struct ModePicture {
    const char* file;
    const char* first;
    const char* second;
    Rgba colour;
    float split;
    bool nameOnRight;
    Column named, emblem;
    int emblemKind;  // 0 a gold medal, 1 a stopwatch, 2 two balls
};

void Emblem(Canvas& c, int kind, float x, float y) {
    if (kind == 0) {
        c.Polygon({x - 14, y - 44, x - 2, y - 44, x + 6, y - 18, x - 6, y - 18}, C(0.2f, 0.3f, 0.9f));
        c.Polygon({x + 14, y - 44, x + 2, y - 44, x - 6, y - 18, x + 6, y - 18}, C(0.9f, 0.2f, 0.2f));
        c.Disc(x, y, 28, C(0.65f, 0.5f, 0.1f));
        c.Disc(x, y, 23, C(1, 0.82f, 0.2f));
        c.Star(x, y, 14, 6, 5, C(1, 0.95f, 0.7f));
    } else if (kind == 1) {
        c.Disc(x, y, 38, kWhite);
        c.Ring(x, y, 38, 5, kBlack);
        c.Rect(x - 2, y - 30, 4, 32, kBlack);
        c.Rect(x, y - 2, 24, 4, kBlack);
        c.Rect(x - 6, y - 50, 12, 10, kBlack);
    } else {
        c.Disc(x - 14, y - 20, 24, C(0.6f, 0.85f, 1, 0.9f));
        c.Disc(x + 14, y + 22, 24, C(1, 0.85f, 0.6f, 0.9f));
    }
}

Image DrawModePicture(TextRaster& r, const ModePicture& m) {
    Canvas c(256, 256);
    const float cut = 256 * m.split;
    const float namedLeft = m.nameOnRight ? cut : 0.0f, namedRight = m.nameOnRight ? 256.0f : cut;
    const float emblemLeft = m.nameOnRight ? 0.0f : cut, emblemRight = m.nameOnRight ? cut : 256.0f;
    const float nTop = 256 * m.named.top, nBottom = 256 * m.named.bottom;
    const float eTop = 256 * m.emblem.top, eBottom = 256 * m.emblem.bottom;
    Plate(c, namedLeft + 3, nTop, namedRight - namedLeft - 6, nBottom - nTop, 18, m.colour);
    Plate(c, emblemLeft + 3, eTop, emblemRight - emblemLeft - 6, eBottom - eTop, 18, m.colour);
    const float nx = (namedLeft + namedRight) / 2, nw = namedRight - namedLeft - 16;
    const float ny = (nTop + nBottom) / 2;
    c.Text(r, m.first, nx, ny - 22, 24, kWhite, kBlack, 2, int(nw));
    c.Text(r, m.second, nx, ny + 22, 24, kWhite, kBlack, 2, int(nw));
    Emblem(c, m.emblemKind, (emblemLeft + emblemRight) / 2, (eTop + eBottom) / 2);
    return c.image;
}

// Where the screens draw the columns (800 x 600 units): the tournament picture's right half at
// y 125 under the logo (which ends at 146) and its left half at 315, where a mirrored
// tournament's label (318 to 476) shows through; the time trials' halves at 125 and 345; the
// arena game's right part at 75 and left part at 205, between the score balls (down to 190 and
// from 410 with four players).
const ModePicture kModePictures[] = {
    {"tournament", "TOUR-", "NAMENT", C(0.9f, 0.2f, 0.2f), 0.5f, true, {0.1f, 0.72f}, {0.64f, 0.99f}, 0},
    {"timetrials", "TIME", "TRIALS", C(0.2f, 0.5f, 0.95f), 0.5f, false, {0.1f, 0.84f}, {0.02f, 0.9f}, 1},
    {"vuzudovazozi", "VUZUDO", "VAZOZI", C(0.55f, 0.2f, 0.85f), 0.53f, true, {0.45f, 0.88f}, {0.38f, 0.8f}, 2},
};

struct RaceEntry {
    const char* file;
    const char* title;
    Rgba colour;
};

const RaceEntry kRaces[] = {{"beginner", "WARM-UP", C(1, 0, 1)},           {"cascade", "BEGINNER", C(1, 0.75f, 0.25f)},
                            {"intermediate", "INTERMEDIATE", C(0, 0, 1)},   {"dizzy", "DIZZY", C(0, 0.8f, 0)},
                            {"Tower", "TOWER", C(1, 0.75f, 0)},             {"Up", "UP", C(1, 0, 1)},
                            {"Expert", "EXPERT", C(1, 0, 0)},               {"Odd", "ODD", C(1, 0.5f, 0)},
                            {"Toob", "TOOB", C(0.5f, 0.5f, 1)},             {"Wobbly", "WOBBLY", C(0.62f, 0.84f, 0.3f)},
                            {"Sky", "SKY", C(0, 0.5f, 1)},                  {"Master", "MASTER", C(0.5f, 0.5f, 0.5f)}};

}  // namespace

void AddShellPictures(std::vector<PictureSpec>& list) {
    int number = 1;
    for (const RaceEntry& race : kRaces) {
        const RaceEntry entry = race;
        const int n = number++;
        list.push_back({std::string("textures\\tourney-") + race.file + ".png",
                        [=](TextRaster& r) { return RaceTile(r, n, entry.title, entry.colour); }});
    }
    for (const ModePicture& m : kModePictures)
        list.push_back({std::string("textures\\") + m.file + ".png", [m](TextRaster& r) { return DrawModePicture(r, m); }});
    list.push_back({"textures\\Burst.png", [](TextRaster&) { return Burst(C(1, 0.8f, 0.1f)); }});
    list.push_back({"textures\\Lost.png", [](TextRaster& r) { return Stamp(r, "LOST!", C(0.4f, 0.4f, 0.45f)); }});
    list.push_back({"textures\\unlock.png", [](TextRaster& r) { return Stamp(r, "UNLOCKED!", C(0.2f, 0.75f, 0.3f)); }});
    list.push_back({"textures\\mirror.png", [](TextRaster& r) { return MirrorLabel(r); }});
    list.push_back({"textures\\Winner.png", [](TextRaster& r) { return WinnerPicture(r); }});
    list.push_back({"textures\\timerblot.png", [](TextRaster&) { return TimerBlot(); }});
}

}  // namespace content
