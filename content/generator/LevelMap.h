#pragma once
// A top view of a world for the contact sheet: floors shaded by height, trigger parts tinted,
// start markers green, safe spots blue, other markers yellow.

#include "content/writers/ImageWriter.h"
#include "content/writers/MeshWorldWriter.h"

namespace content {

enum class MapView { Top, Front };

// Top: +z up the picture, -x to the right. Front: seen from -z, y up.
Image LevelMap(const WorldFile& world, int size = 256, MapView view = MapView::Top);

}  // namespace content
