#pragma once
// A top view of a world for the contact sheet: floors shaded by height, trigger parts tinted,
// start markers green, safe spots blue, other markers yellow.

#include "content/writers/ImageWriter.h"
#include "content/writers/MeshWorldWriter.h"

namespace content {

Image LevelMap(const WorldFile& world, int size = 256);

}  // namespace content
