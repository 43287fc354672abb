#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sound/sdl/MixLimiter.h"

namespace {

constexpr int kRate = 44100;

// Interleaved stereo: a 440 Hz sine of the given amplitude, the right channel at half of it.
std::vector<float> Sine(float amplitude, int frames)
{
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) {
        const float s = amplitude * std::sin(2.0f * 3.14159265f * 440.0f * float(i) / kRate);
        samples.push_back(s);
        samples.push_back(0.5f * s);
    }
    return samples;
}

}  // namespace

TEST(MixLimiterTest, AMixBelowTheThresholdPassesUntouched)
{
    platform::MixLimiter limiter(kRate);
    const std::vector<float> in = Sine(platform::MixLimiter::kThreshold * 0.99f, kRate);
    std::vector<float> out = in;
    limiter.Process(out.data(), kRate);
    EXPECT_EQ(out, in);
    EXPECT_EQ(limiter.Gain(), 1.0f);
}

TEST(MixLimiterTest, CopiesThatAddUpPastFullScaleAreTurnedDownAndTheGainComesBack)
{
    platform::MixLimiter limiter(kRate);
    // Four copies of a loud sound started together, a quarter of a second, then a quiet one.
    const int loudFrames = kRate / 4;
    std::vector<float> out = Sine(4 * 0.8f, loudFrames);
    const std::vector<float> loud = out;
    const std::vector<float> quiet = Sine(0.2f, kRate);
    out.insert(out.end(), quiet.begin(), quiet.end());
    limiter.Process(out.data(), int(out.size() / 2));

    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_LE(std::fabs(out[i]), platform::MixLimiter::kThreshold + 1e-6f) << "sample " << i;
    // A gain, not a clip: both channels keep their ratio, and once the first rise has set the
    // gain the wave keeps its shape (a sine about 0.28 times as high, not flattened at the top).
    const size_t firstCycle = 2 * size_t(kRate / 440 + 1);
    for (size_t i = 0; i < size_t(2 * loudFrames); i += 2) {
        ASSERT_NEAR(out[i + 1], 0.5f * out[i], 1e-6f);
        if (i >= firstCycle && std::fabs(loud[i]) > 1.0f) {
            const float gain = out[i] / loud[i];
            ASSERT_GT(gain, 0.25f) << "frame " << i / 2;
            ASSERT_LT(gain, 0.3f) << "frame " << i / 2;
        }
    }
    // Half a second after the loud part the quiet sound plays at its own level again.
    const size_t later = size_t(2 * (loudFrames + kRate / 2));
    for (size_t i = later; i < out.size(); ++i)
        ASSERT_NEAR(out[i], quiet[i - size_t(2 * loudFrames)], 0.002f) << "sample " << i;
}
