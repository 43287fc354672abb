#pragma once
// Whether the race camera sees a ball put back on a race's safe spots: a sign raised at its
// marker, or any piece of the level drawn before the balls, must not stand between them.

#include "content/writers/MeshWorldWriter.h"

#include <string>
#include <vector>

namespace content {

// One line for each safe spot of the race level that the camera would not see a ball on,
// naming what hides it; none when every spot is in sight. `sign` is the pop-up sign's world,
// which stands raised at every SIGN marker. Spots for a ball riding a wall ("[X]", "[Z]") are
// left out: their camera is not the plain race camera.
std::vector<std::string> HiddenSafeSpots(const WorldFile& level, const WorldFile& sign);

}  // namespace content
