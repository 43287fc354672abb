#pragma once

#include "engine/core/Vector.h"

class ObjectList;
struct GlobalResources;

// A ring of eighteen stars, one every 20 degrees, 50 out from the centre and 25 above it,
// flying outward at speeds of 10 divided by 20 to 39 (drawn per star).
void AddStarRing(ObjectList& effects, const GlobalResources* resources, const Vector& centre);
