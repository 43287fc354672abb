#pragma once

#include <memory>

#include "platform/sound/Sound.h"

class SoundSystem;

// One playable copy of a sound's samples.
class SoundChannel {
public:
    // Below this the mapped volume counts as silence.
    static constexpr int QuietestVolume = -2000;

    SoundChannel(SoundSystem* soundSystem, std::unique_ptr<platform::SoundBuffer> buffer);
    virtual ~SoundChannel() = default;

    // Restarts the channel from the beginning, once.
    void Play(float volume);
    void PlayLooping(float volume);
    void SetVolume(float volume);
    void Stop();
    bool HasBuffer() const { return buffer != nullptr; }

    // Hundredths of a decibel for a volume of 0 to 1 (clamped) at the given master volume.
    static int VolumeToHundredthsOfDecibel(float volume, float masterVolume);

    std::unique_ptr<platform::SoundBuffer> buffer;
    SoundSystem* soundSystem;
};
