/*
 * Limits a stereo mix frame by frame, carrying the gain over from one call to the next so that
 * block boundaries don't show.
 */
#include "platform/sound/sdl/MixLimiter.h"

#include <algorithm>
#include <cmath>

namespace platform {

MixLimiter::MixLimiter(int rate) : release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * float(rate)))) {}

void MixLimiter::Process(float* samples, int frames) {
  for (int i = 0; i < frames; ++i) {
    float* frame = samples + 2 * i;
    const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
    const float allowed = peak > kThreshold ? kThreshold / peak : 1.0f;
    // The smaller value wins: a peak of 1.782 allows 0.5, so the gain drops there within that
    // frame.
    gain_ = std::min(allowed, gain_ + (1.0f - gain_) * release_);
    if (gain_ < 1.0f) {
      frame[0] *= gain_;
      frame[1] *= gain_;
    }
  }
}

}  // namespace platform
