#include "engine/audio/SoundChannel.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundSystem.h"

namespace {

// The curve that maps linear volumes to the output's logarithmic scale.
constexpr double CurveSpread = 9.0;
constexpr double CurveScale = 2333.0;

}  // namespace

SoundChannel::SoundChannel(SoundSystem* soundSystem, std::unique_ptr<platform::SoundBuffer> buffer)
    : buffer(std::move(buffer)), soundSystem(soundSystem)
{
}

int SoundChannel::VolumeToHundredthsOfDecibel(float volume, float masterVolume)
{
    // Out-of-range volumes would give values the output cannot take; a volume that is not a
    // number (a damaged setting) is silence.
    float v = std::clamp(volume, 0.0f, 1.0f) * masterVolume;
    v = v >= 0.0f ? std::min(v, 1.0f) : 0.0f;
    int level = static_cast<int>((std::log10(CurveSpread * v + 1.0) - 1.0) * CurveScale);
    return level < QuietestVolume ? platform::kSoundVolumeSilent : level;
}

void SoundChannel::SetVolume(float volume)
{
    if (buffer)
        buffer->SetVolume(VolumeToHundredthsOfDecibel(volume, soundSystem ? soundSystem->masterVolume : 1.0f));
}

void SoundChannel::Play(float volume)
{
    if (!buffer)
        return;
    buffer->Stop();
    SetVolume(volume);
    buffer->Play(false);
}

void SoundChannel::PlayLooping(float volume)
{
    if (!buffer)
        return;
    SetVolume(volume);
    buffer->Play(true);
}

void SoundChannel::Stop()
{
    if (buffer)
        buffer->Stop();
}
