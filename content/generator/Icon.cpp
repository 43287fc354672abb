// The game's icon: the rodent in its glass ball, for the desktop's menus, the taskbar and the
// window.

#include "content/generator/Motifs.h"
#include "content/generator/Output.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace content {

namespace {

const Rgba kFur{0.85f, 0.6f, 0.3f, 1};

// The glass, shaded as a sphere lit from the upper left: clear in the middle, denser and bluer
// towards the rim, where a ball's glass is seen edge-on.
void Glass(Canvas& c, float cx, float cy, float r) {
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float d = std::hypot(dx, dy);
            const float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            if (cover <= 0) continue;
            const float edge = std::pow(std::min(d / r, 1.0f), 3.0f);
            const float lit = std::clamp(0.5f - (dx + dy) / (4 * r), 0.0f, 1.0f);
            Rgba glass = Mix(Rgba{0.3f, 0.55f, 0.9f, 0.2f}, Rgba{0.25f, 0.45f, 0.85f, 0.75f}, edge);
            glass = Mix(glass, Rgba{0.85f, 0.95f, 1, glass.a}, lit * 0.6f);
            c.Blend(x, y, glass, cover);
        }
}

// Drawn at each size rather than scaled, so that the small one keeps crisp edges. A dark rim
// keeps the glass apart from a light panel, the white one from a dark panel.
Image Icon(int size) {
    Canvas c(size, size);
    const float middle = size / 2.0f;
    const float r = size * 0.47f;
    // Behind the glass's front: the inside of the far side, the rodent's body and its feet.
    c.Disc(middle, middle, r, Rgba{0.75f, 0.88f, 1, 0.45f});
    c.Disc(middle, middle + r * 0.52f, r * 0.4f, Mix(kFur, Rgba{0, 0, 0, 1}, 0.1f));
    for (int side : {-1, 1}) c.Disc(middle + side * r * 0.25f, middle + r * 0.82f, r * 0.1f, Rgba{1, 0.6f, 0.7f, 1});
    Rodent(c, middle, middle - r * 0.02f, r * 0.62f, kFur);
    Glass(c, middle, middle, r);
    // The shine on the front, and the rims.
    c.Disc(middle - r * 0.45f, middle - r * 0.5f, r * 0.17f, Rgba{1, 1, 1, 0.55f});
    c.Disc(middle - r * 0.47f, middle - r * 0.52f, r * 0.08f, Rgba{1, 1, 1, 0.8f});
    c.Ring(middle, middle, r - std::max(1.5f, size / 64.0f), std::max(1.0f, size / 96.0f), Rgba{1, 1, 1, 0.7f});
    c.Ring(middle, middle, r, std::max(1.0f, size / 48.0f), Rgba{0.1f, 0.2f, 0.4f, 0.95f});
    return c.image;
}

}  // namespace

void GenerateIcons(Output& out) {
    for (int size : kIconSizes) out.Picture("icons\\tumblewick-" + std::to_string(size) + ".png", Icon(size));
}

}  // namespace content
