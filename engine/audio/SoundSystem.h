#pragma once

#include <memory>

#include "engine/core/List.h"
#include "engine/core/Vector.h"
#include "platform/sound/Sound.h"

class App;
class Sound;

// Owns the sound output and every loaded sound; keeps the master volume and the listener
// points that distance attenuation measures from.
class SoundSystem {
public:
    static constexpr int MaxListeners = 16;
    static constexpr float NoListenerDistance = 1e9f;
    static constexpr float DefaultVolume = 1.0f;

    // Uses the sound device the environment picks.
    explicit SoundSystem(App* app);
    // Uses the given device (null: no sound at all).
    SoundSystem(App* app, std::unique_ptr<platform::SoundDevice> device);
    virtual ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    void LoadVolume();
    void SaveVolume();
    // Never null: a sound that could not be loaded stays silent.
    Sound* LoadSound(const char* name, int extraChannels);
    void StopAll();
    void Update() {}
    float DistanceVolume(float x, float y, float z) const;

    List sounds;  // Sound*, owned
    App* app;
    float masterVolume = DefaultVolume;
    std::unique_ptr<platform::SoundDevice> device;
    int listenerCount = 0;
    Vector listeners[MaxListeners];
    float nearDistance = 0.0f;
    float farDistance = 6000.0f;
};
