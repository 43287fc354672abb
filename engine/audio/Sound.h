#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/List.h"
#include "platform/sound/Sound.h"

class SoundChannel;
class SoundSystem;

// One loaded sound effect: the samples in a first channel plus duplicates of it, so the
// effect can overlap itself; plays go round the channels in turn.
class Sound {
public:
    static constexpr int MaxNameLength = 255;  // with the extension

    explicit Sound(SoundSystem* soundSystem);
    virtual ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // name.ogg when it exists, else name.wav; else the sound stays silent.
    void Load(const char* name, int extraChannels);
    void LoadWav(const char* fileName, int extraChannels);
    void LoadOgg(const char* fileName, int extraChannels);

    void Play(float volume);
    void PlayAt(float x, float y, float z, float volume);
    // The round-robin step without playing; null when there is no channel.
    SoundChannel* NextChannel();

    SoundSystem* soundSystem;
    List channels;  // SoundChannel*, owned
    int nextChannel = 0;

private:
    platform::SoundDevice* Device() const;
    // Makes the first channel from a filled buffer and the extra ones as duplicates.
    void AddChannels(std::unique_ptr<platform::SoundBuffer> buffer, int extraChannels);
};
