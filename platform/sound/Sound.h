#pragma once
// Sound effects: static PCM buffers mixed into the audio output.
#include <cstdint>
#include <memory>

namespace platform {

constexpr std::uint16_t kWaveFormatPcm = 1;

struct WaveFormat {
  std::uint16_t formatTag = kWaveFormatPcm;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
};

// Volumes are hundredths of a decibel: 0 is full, kSoundVolumeSilent silence.
constexpr int kSoundVolumeFull = 0;
constexpr int kSoundVolumeSilent = -10000;

// One playable copy of a sample; duplicates share the samples.
class SoundBuffer {
public:
  virtual ~SoundBuffer() = default;

  // The whole buffer for writing; null on failure.
  virtual void* Lock(std::uint32_t* bytes) = 0;
  virtual bool Unlock() = 0;
  virtual std::unique_ptr<SoundBuffer> Duplicate() = 0;
  // Always starts from the beginning of the samples.
  virtual bool Play(bool looping) = 0;
  virtual bool Stop() = 0;
  virtual bool SetVolume(int hundredthsOfDecibel) = 0;
  virtual bool IsPlaying() const = 0;
  virtual const WaveFormat& Format() const = 0;
};

class SoundDevice {
public:
  virtual ~SoundDevice() = default;

  // Null when the format is not supported or bytes is less than one block.
  virtual std::unique_ptr<SoundBuffer> CreateStaticBuffer(const WaveFormat& format,
                                                          std::uint32_t bytes) = 0;
};

// TUMBLEWICK_AUDIO=sdl (default) or null; null when no output device can be opened.
std::unique_ptr<SoundDevice> CreateSoundDevice();
// Starts opening the output device on a thread of its own, so that it opens while the window
// and the drawing driver start; CreateSoundDevice and the music library then take it.
void OpenSoundDeviceAhead();

// 8- or 16-bit PCM of one or two channels with a consistent block align.
bool IsSupportedSoundFormat(const WaveFormat& format);

// Gain factor (0..1) of a volume in hundredths of a decibel.
float SoundGainOf(int hundredthsOfDecibel);

}  // namespace platform
