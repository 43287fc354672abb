#pragma once
// A motif that the game's pictures and its icon share.

#include "content/generator/Canvas.h"

namespace content {

// The rodent's face and ears, centred on (cx, cy), s across the head's middle.
void Rodent(Canvas& c, float cx, float cy, float s, Rgba fur);

}  // namespace content
