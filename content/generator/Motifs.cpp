/*
 * Paints a rodent's face back to front from discs and lines, with positions and radii in multiples
 * of s.
 */
#include "content/generator/Motifs.h"

#include <algorithm>

namespace content {

namespace {

const Rgba kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};

}  // namespace

void Rodent(Canvas& c, float cx, float cy, float s, Rgba fur) {
    const Rgba pink{1, 0.6f, 0.7f, 1};
    c.Disc(cx - 0.55f * s, cy - 0.55f * s, 0.38f * s, fur);
    c.Disc(cx + 0.55f * s, cy - 0.55f * s, 0.38f * s, fur);
    c.Disc(cx - 0.55f * s, cy - 0.55f * s, 0.22f * s, pink);
    c.Disc(cx + 0.55f * s, cy - 0.55f * s, 0.22f * s, pink);
    // Drawn after the ears, since it overlaps their inner edges.
    c.Disc(cx, cy, 0.7f * s, fur);
    c.Disc(cx, cy + 0.25f * s, 0.42f * s, Mix(fur, kWhite, 0.5f));
    c.Disc(cx - 0.25f * s, cy - 0.12f * s, 0.1f * s, kBlack);
    c.Disc(cx + 0.25f * s, cy - 0.12f * s, 0.1f * s, kBlack);
    // Both glints sit 0.03 s to the same side of their pupils, so they aren't mirrored.
    c.Disc(cx - 0.22f * s, cy - 0.15f * s, 0.035f * s, kWhite);
    c.Disc(cx + 0.28f * s, cy - 0.15f * s, 0.035f * s, kWhite);
    c.Disc(cx, cy + 0.12f * s, 0.09f * s, pink);
    // Three whiskers fan out per side, ending at cy - 0.02 s, + 0.1 s and + 0.22 s; below s = 50
    // their width stays 1.
    for (int side : {-1, 1})
        for (int k = -1; k <= 1; ++k)
            c.Line(cx + side * 0.12f * s, cy + 0.15f * s, cx + side * 0.75f * s, cy + (0.1f + 0.12f * k) * s,
                   std::max(1.0f, 0.02f * s), Rgba{0.2f, 0.2f, 0.2f, 1});
}

}  // namespace content
