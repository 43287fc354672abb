/*
 * Adds a sound to a stereo float mix, stepping through its frames at the ratio of the two rates
 * and taking the frame at or before each position, without interpolation.
 */
#include "platform/sound/sdl/SampleVoice.h"

#include <cmath>
#include <cstdint>

namespace platform {

SampleVoice::SampleVoice(const WaveFormat& format, std::size_t bytes, int outputRate) : format_(format) {
  // A partial block at the end is left out: 10 bytes in blocks of 4 make 2 frames.
  frames_ = format.blockAlign ? bytes / format.blockAlign : 0;
  // 22050 Hz into 44100 gives 0.5, so each source frame is used twice.
  step_ = double(format.samplesPerSec) / double(outputRate);
}

void SampleVoice::Start(bool looping) {
  position_ = 0.0;
  looping_ = looping;
  // A sound without frames doesn't start, which also keeps the divisor of fmod above zero.
  playing_ = frames_ > 0;
}

bool SampleVoice::MixInto(const unsigned char* samples, float* out, int frames) {
  if (!playing_) return false;
  const double end = double(frames_);
  for (int i = 0; i < frames; ++i) {
    if (position_ >= end) {
      if (!looping_) {
        playing_ = false;
        return false;
      }
      // A step can pass the end more than once when it is longer than the whole sound.
      position_ = std::fmod(position_, end);
    }
    const std::size_t frame = std::size_t(position_);
    const float left = SampleAt(samples, frame, 0);
    const float right = format_.channels == 2 ? SampleAt(samples, frame, 1) : left;
    out[2 * i] += left * gain_;
    out[2 * i + 1] += right * gain_;
    position_ += step_;
  }
  return true;
}

float SampleVoice::SampleAt(const unsigned char* samples, std::size_t frame, int channel) const {
  const unsigned char* p = samples + frame * format_.blockAlign;
  // Unsigned bytes centre on 128: 0 becomes -1 and 255 about 0.992.
  if (format_.bitsPerSample == 8) return (float(p[channel]) - 128.0f) / 128.0f;
  const unsigned char* s = p + 2 * channel;
  return float(std::int16_t(std::uint16_t(s[0] | (s[1] << 8)))) / 32768.0f;
}

}  // namespace platform
