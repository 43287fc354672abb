#pragma once
#include "platform/sound/Sound.h"
#include "platform/sound/sdl/AudioMixer.h"

namespace platform {

// Sound effects mixed on the shared SDL audio output.
class SdlSoundDevice : public SoundDevice {
public:
  explicit SdlSoundDevice(std::shared_ptr<AudioMixer> mixer);
  std::unique_ptr<SoundBuffer> CreateStaticBuffer(const WaveFormat& format, std::uint32_t bytes) override;

private:
  std::shared_ptr<AudioMixer> mixer_;
};

}  // namespace platform
