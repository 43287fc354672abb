#pragma once

#include "shell/menus/MenuColours.h"

class Font;

// Text over a black shadow offset down and right by offset; the shadow fades with the text.
// A missing font draws nothing.
namespace ShadowedText {
void Draw(Font* font, const char* text, float x, float y, float offset, const Color& colour = MenuColours::White);
// Centred on x.
void DrawCentred(Font* font, const char* text, float x, float y, float offset, const Color& colour = MenuColours::White);
// Ending at x.
void DrawRight(Font* font, const char* text, float x, float y, float offset, const Color& colour = MenuColours::White);
}  // namespace ShadowedText
