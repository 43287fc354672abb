/*
 * Picks the sound output for the chosen backend and holds the format and volume rules that go with
 * it. The null backend needs no mixer, while the other path shares the process's one mixer and
 * gives null when that cannot open.
 */
#include "platform/sound/Sound.h"

#include <cmath>

#include "platform/backends/Backends.h"
#include "platform/sound/null/NullSoundDevice.h"
#include "platform/sound/sdl/SdlSoundDevice.h"

namespace platform {

bool IsSupportedSoundFormat(const WaveFormat& format) {
  // Blocks may be wider than their samples: 16-bit stereo needs at least 4 bytes.
  return format.formatTag == kWaveFormatPcm && (format.channels == 1 || format.channels == 2) &&
         (format.bitsPerSample == 8 || format.bitsPerSample == 16) && format.samplesPerSec > 0 &&
         format.blockAlign >= format.channels * (format.bitsPerSample / 8);
}

float SoundGainOf(int hundredthsOfDecibel) {
  if (hundredthsOfDecibel <= kSoundVolumeSilent) return 0.0f;
  if (hundredthsOfDecibel >= kSoundVolumeFull) return 1.0f;
  // Hundredths of a decibel over 2000 give the power of ten for amplitude: -600 becomes 10^-0.3,
  // about 0.5.
  return float(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

void OpenSoundDeviceAhead() {
  if (ChosenAudio() == AudioBackend::Sdl) AudioMixer::OpenAhead();
}

std::unique_ptr<SoundDevice> CreateSoundDevice() {
  if (ChosenAudio() == AudioBackend::Null) return std::make_unique<NullSoundDevice>();
  std::shared_ptr<AudioMixer> mixer = AudioMixer::Acquire();
  if (!mixer) return nullptr;
  return std::make_unique<SdlSoundDevice>(std::move(mixer));
}

}  // namespace platform
