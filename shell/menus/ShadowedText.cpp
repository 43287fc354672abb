/*
 * Draws text with a black drop shadow in three alignments. One offset serves both axes, and a null
 * font is skipped before the call reaches it.
 */
#include "shell/menus/ShadowedText.h"

#include "engine/graphics/Font.h"

namespace {

// Text at alpha 0.25 gets a shadow at 0.25, so fading text leaves no solid shadow behind.
Color ShadowOf(const Color& colour) { return Color(0.0f, 0.0f, 0.0f, colour.a); }

}  // namespace

void ShadowedText::Draw(Font* font, const char* text, float x, float y, float offset, const Color& colour)
{
    if (font)
        font->DrawShadowed(text, x, y, offset, offset, colour, ShadowOf(colour));
}

void ShadowedText::DrawCentred(Font* font, const char* text, float x, float y, float offset, const Color& colour)
{
    if (font)
        font->DrawShadowedCentered(text, x, y, offset, offset, colour, ShadowOf(colour));
}

void ShadowedText::DrawRight(Font* font, const char* text, float x, float y, float offset, const Color& colour)
{
    if (font)
        font->DrawShadowedRight(text, x, y, offset, offset, colour, ShadowOf(colour));
}
