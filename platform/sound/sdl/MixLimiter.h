#pragma once
// The last stage of the mix: keeps the sum of every playing sound and the music below full
// scale. The content leaves headroom for what plays together; the sum can still pass it where
// the game starts several copies of one sound at once (a contact reported in more than one pass
// of a step), and those add up in phase. The limiter passes the mix through untouched below its
// threshold; a sum that would pass it is turned down at once, by just enough, and the gain then
// returns to unity over a short release, so the waveform keeps its shape where a clip would cut
// it flat.

namespace platform {

class MixLimiter {
public:
  static constexpr float kThreshold = 0.891f;  // -1 dBFS
  static constexpr float kReleaseSeconds = 0.08f;

  explicit MixLimiter(int rate);

  // Interleaved stereo floats, in place; both channels get the same gain.
  void Process(float* samples, int frames);
  float Gain() const { return gain_; }

private:
  float release_;  // share of the way back to unity gain per frame
  float gain_ = 1.0f;
};

}  // namespace platform
