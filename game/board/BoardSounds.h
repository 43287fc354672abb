#pragma once

#include "engine/core/Vector.h"

class Board;
class Sound;

// The two ways a race plays a shared sound effect at a place; a sound not loaded stays silent.
// At the listeners' distance volume of the point, scaled.
void PlayAtDistance(const Board& board, Sound* sound, const Vector& at, float scale = 1.0f);
// Placed at the point with a volume of its own.
void PlayAtPoint(Sound* sound, const Vector& at, float volume);
// The listeners' distance volume of a point (1 without a sound system).
float DistanceVolumeAt(const Board& board, const Vector& at);
