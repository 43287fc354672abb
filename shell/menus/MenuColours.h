#pragma once

#include "engine/core/Color.h"

// The colours the shell's menus, dialogs and screens share.
namespace MenuColours {
inline const Color Green(0.75f, 1.0f, 0.75f, 1.0f);
inline const Color White(1.0f, 1.0f, 1.0f, 1.0f);
inline const Color Pink(1.0f, 0.75f, 0.75f, 1.0f);
inline const Color Yellow(1.0f, 1.0f, 0.75f, 1.0f);
inline const Color Blue(0.75f, 0.75f, 1.0f, 1.0f);
inline const Color Grey(0.65f, 0.65f, 0.65f, 1.0f);
// BACK and other items that lead nowhere new.
inline const Color LightGrey(0.75f, 0.75f, 0.75f, 1.0f);
inline const Color DeepBlue(0.0f, 0.0f, 1.0f, 1.0f);
inline const Color Black(0.0f, 0.0f, 0.0f, 1.0f);
inline const Color Red(1.0f, 0.0f, 0.0f, 1.0f);
inline const Color Violet(0.65f, 0.0f, 1.0f, 1.0f);
// The bands at the sides of the choosers and the tournament screen.
inline const Color BandYellow(1.0f, 1.0f, 0.0f, 0.72f);
// The screen under a dialog, and the dialog's translucent frame.
inline const Color Dimmed(0.0f, 0.0f, 0.0f, 0.75f);
inline const Color FrameBlue(0.0f, 0.0f, 1.0f, 0.5f);

// The colour at another alpha.
inline Color Faded(const Color& colour, float alpha) { return Color(colour.r, colour.g, colour.b, alpha); }
}  // namespace MenuColours
