#pragma once

#include "engine/core/Color.h"
#include "engine/gadget/Rect.h"

class Graphics;

// What every dialog draws around its contents: the dimmed screen, the translucent frame and
// the inner box, with culling off while it draws.
struct DialogFrame {
    // The colours every dialog shares.
    static const Color TitleText;
    static const Color TitleBand;
    static const Color ButtonLit;
    static const Color ButtonDark;

    static void Begin(Graphics* graphics, const Rect& rect);
    // Culling back as the mirror asks.
    static void End(Graphics* graphics);
};
