#pragma once
// One playing copy of a sound's samples: where it reads, how fast and how loud.
#include <cstddef>

#include "platform/sound/Sound.h"

namespace platform {

class SampleVoice {
public:
  // Samples in the format, resampled to outputRate frames a second.
  SampleVoice(const WaveFormat& format, std::size_t bytes, int outputRate);

  void Start(bool looping);
  void Stop() { playing_ = false; }
  bool Playing() const { return playing_; }
  void SetGain(float gain) { gain_ = gain; }
  float Gain() const { return gain_; }

  // Adds up to frames of interleaved stereo to out, reading samples (the bytes given at
  // construction); false once a one-shot has ended.
  bool MixInto(const unsigned char* samples, float* out, int frames);

private:
  float SampleAt(const unsigned char* samples, std::size_t frame, int channel) const;

  WaveFormat format_;
  std::size_t frames_ = 0;
  double step_ = 1.0;
  double position_ = 0.0;
  float gain_ = 1.0f;
  bool playing_ = false;
  bool looping_ = false;
};

}  // namespace platform
