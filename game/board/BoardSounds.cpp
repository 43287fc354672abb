/*
 * Plays shared sounds at a place in the level, either with a volume computed from distance or with
 * a position handed to the sound.
 */
#include "game/board/BoardSounds.h"

#include "engine/app/App.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundSystem.h"
#include "game/board/Board.h"

float DistanceVolumeAt(const Board& board, const Vector& at)
{
    SoundSystem* sounds = board.app ? board.app->soundSystem : nullptr;
    return sounds ? sounds->DistanceVolume(at.x, at.y, at.z) : 1.0f;
}

void PlayAtDistance(const Board& board, Sound* sound, const Vector& at, float scale)
{
    // With a distance volume of 0.5 and a scale of 0.8, the sound plays at 0.4.
    if (sound)
        sound->Play(DistanceVolumeAt(board, at) * scale);
}

void PlayAtPoint(Sound* sound, const Vector& at, float volume)
{
    if (sound)
        sound->PlayAt(at.x, at.y, at.z, volume);
}
