#pragma once

// Sound files go through the engine's loader onto the null output; what it made is then
// mixed as the audio output would mix it, looping and once.

#include <vector>

#include "engine/audio/Sound.h"
#include "engine/audio/SoundSystem.h"
#include "platform/sound/null/NullSoundDevice.h"
#include "platform/sound/sdl/AudioMixer.h"
#include "platform/sound/sdl/SampleVoice.h"
#include "tests/fuzz/FuzzInput.h"

namespace fuzz {

inline void LoadAndPlaySound(const uint8_t* data, size_t size, const char* extension)
{
    FreshHeadlessSystem();
    const std::string path = InputFile(data, size, std::string("input.") + extension);
    auto output = std::make_unique<platform::NullSoundDevice>();
    platform::NullSoundDevice* device = output.get();
    SoundSystem sounds(nullptr, std::move(output));
    Sound* sound = sounds.LoadSound(path.substr(0, path.size() - 4).c_str(), 1);
    sound->Play(0.5f);
    sound->Play(1.0f);
    std::vector<float> mix(2 * 2048);
    for (const auto& buffer : device->buffers) {
        for (bool looping : {true, false}) {
            platform::SampleVoice voice(buffer->format, buffer->samples->size(), platform::AudioMixer::kRate);
            voice.Start(looping);
            voice.MixInto(buffer->samples->data(), mix.data(), 2048);
        }
    }
}

} // namespace fuzz
