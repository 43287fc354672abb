#pragma once

#include "engine/core/Color.h"

// The colours the menus' tables name.
namespace MenuColours {
inline const Color Green(0.75f, 1.0f, 0.75f, 1.0f);
inline const Color White(1.0f, 1.0f, 1.0f, 1.0f);
inline const Color Pink(1.0f, 0.75f, 0.75f, 1.0f);
inline const Color Yellow(1.0f, 1.0f, 0.75f, 1.0f);
inline const Color Blue(0.75f, 0.75f, 1.0f, 1.0f);
inline const Color Grey(0.65f, 0.65f, 0.65f, 1.0f);
}  // namespace MenuColours
