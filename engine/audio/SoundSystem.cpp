/*
 * Owns the sound device and the loaded sounds, keeps the master volume in the registry and works
 * out how loud a point is for the nearest listener. The volume is read on construction and written
 * back on destruction.
 */
#include "engine/audio/SoundSystem.h"

#include "engine/app/App.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundChannel.h"
#include "engine/core/RegistryKey.h"

namespace {

const char* const SoundVolumeValue = "Sound Volume";

RegistryKey* RegistryOf(App* app)
{
    return app ? app->registryKey : nullptr;
}

}  // namespace

SoundSystem::SoundSystem(App* app) : SoundSystem(app, platform::CreateSoundDevice()) {}

SoundSystem::SoundSystem(App* app, std::unique_ptr<platform::SoundDevice> soundDevice)
    : app(app), device(std::move(soundDevice))
{
    LoadVolume();
}

SoundSystem::~SoundSystem()
{
    SaveVolume();
    // Sounds go before the device, since their channels hold buffers that it created.
    for (int i = 0; i < sounds.Count(); ++i)
        delete static_cast<Sound*>(sounds.Get(i));
    device.reset();
}

void SoundSystem::LoadVolume()
{
    RegistryKey* key = RegistryOf(app);
    if (!key || !key->Open())
        return;
    masterVolume = key->ReadFraction(SoundVolumeValue, DefaultVolume);
    key->Close();
}

void SoundSystem::SaveVolume()
{
    RegistryKey* key = RegistryOf(app);
    if (!key || !key->Open())
        return;
    key->SetBinary(SoundVolumeValue, &masterVolume, sizeof masterVolume);
    key->Close();
}

Sound* SoundSystem::LoadSound(const char* name, int extraChannels)
{
    Sound* sound = new Sound(this);
    // The sound is listed before loading, so a failed load is still owned here and still returned.
    sounds.Add(sound);
    sound->Load(name, extraChannels);
    return sound;
}

void SoundSystem::StopAll()
{
    for (int i = 0; i < sounds.Count(); ++i) {
        Sound* sound = static_cast<Sound*>(sounds.Get(i));
        for (int c = 0; c < sound->channels.Count(); ++c)
            static_cast<SoundChannel*>(sound->channels.Get(c))->Stop();
    }
}

float SoundSystem::DistanceVolume(float x, float y, float z) const
{
    Vector point(x, y, z);
    // With no listeners this value stands; it lies beyond the default farDistance, so the result
    // is silence.
    float distance = NoListenerDistance;
    for (int i = 0; i < listenerCount && i < MaxListeners; ++i) {
        float d = (point - listeners[i]).Length();
        if (d < distance)
            distance = d;
    }
    if (distance < nearDistance)
        return 1.0f;
    if (distance > farDistance)
        return 0.0f;
    float range = farDistance - nearDistance;
    // Reached when near, far and the distance are all equal; dividing by 1 avoids 0/0 and gives
    // full volume.
    if (range == 0.0f)
        range = 1.0f;
    // Linear falloff: with near 0 and far 6000, a distance of 1500 gives 0.75.
    return 1.0f - (distance - nearDistance) / range;
}
