#pragma once

#include "engine/core/Vector.h"

// The camera's look-at point for a target seen from a point of the camera locus: the target
// when it is within 50 units, else a point toward it whose distance grows more slowly than
// the target's, reaching at most 375 units (from 700 on).
Vector CameraLocusPull(const Vector& locusPoint, const Vector& target);
